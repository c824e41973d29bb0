#!/bin/sh
# A long count in parts, one part a task of a batch system's job array,
# each part's line in a file of its own, so that a task that fails can run
# again alone. With Slurm, 640 parts of twenty queens:
#
#   sbatch --array=1-640 examples/job-array.sh
#
# and once every task has ended:
#
#   nonattack --sum parts/*.txt
#
# QUESTION and PARTS ask another count; the task's number comes from the
# batch system (SLURM_ARRAY_TASK_ID, PBS_ARRAY_INDEX or SGE_TASK_ID).
#SBATCH --job-name=nonattack-parts
#SBATCH --cpus-per-task=2
#SBATCH --output=/dev/null
set -eu
question=${QUESTION:---side 20 --piece queen --count 20}
parts=${PARTS:-640}
part=${SLURM_ARRAY_TASK_ID:-${PBS_ARRAY_INDEX:-${SGE_TASK_ID:?run this as a task of a job array}}}
mkdir -p parts
# shellcheck disable=SC2086 # the question is words of a command line
nonattack $question --jobs "${SLURM_CPUS_PER_TASK:-1}" --part "$part/$parts" > "parts/$part.part"
mv "parts/$part.part" "parts/$part.txt"
