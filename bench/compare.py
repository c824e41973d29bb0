#!/usr/bin/env python3
"""Times whole runs of nonattack against the floor of the work each must do.

write:  piece code 6, mode 1, 8 pieces (12,870 arrangements written), against
        a program that only empties output.txt and appends the same blocks,
        each with its own open, write and close.
search: piece code 6, mode 2 (every set of cells tried), against a process
        that only starts and prints the same text.

Runs alternate, program then floor, over many rounds; the table gives the
median, min and max wall time of each, the ratio of the medians, and the
peak resident memory.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGETS = {"write": 1.10, "search": 1.25}
MEASURE = None  # the helper that times one run, from the build folder


def run(argv, folder, stdin_path):
    """One whole run in `folder`, timed by the measure helper: wall seconds
    and peak memory in KiB."""
    result = subprocess.run([MEASURE, stdin_path, folder, *argv],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(result.stderr.strip() or f"{argv[0]} failed")
    seconds, peak = result.stdout.split()
    return float(seconds), int(peak)


def capture(argv, folder, stdin_path):
    """One run with its standard output kept, to learn what it prints."""
    out_path = os.path.join(folder, "..", "stdout")
    with open(stdin_path, "rb") as stdin, open(out_path, "wb") as out:
        previous = os.getcwd()
        os.chdir(folder)
        try:
            pid = os.posix_spawn(argv[0], argv, os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0),
                                               (os.POSIX_SPAWN_DUP2, out.fileno(), 1)])
            os.waitpid(pid, 0)
        finally:
            os.chdir(previous)
    with open(out_path, "rb") as out:
        return out.read()


def median_min_max(samples):
    return statistics.median(samples), min(samples), max(samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--rounds", type=int, default=51, help="runs of each (default: 51)")
    args = parser.parse_args()

    global MEASURE
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    program, floor, start_only, MEASURE = (os.path.join(bin_dir, name) for name in
                                           ("nonattack", "floor", "start_only", "measure"))
    for path in (program, floor, start_only, MEASURE):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build the project first")

    root = tempfile.mkdtemp(prefix="nonattack-compare-")
    try:
        work = os.path.join(root, "work")
        os.mkdir(work)
        inputs = {}
        for name, text in (("write", "6 1 8\n"), ("search", "6 2\n")):
            inputs[name] = os.path.join(root, name + ".in")
            with open(inputs[name], "w") as f:
                f.write(text)

        # What the floors reproduce: the arrangement file and the printed text.
        reference = os.path.join(root, "arrangements.txt")
        capture([program], work, inputs["write"])
        shutil.copy(os.path.join(work, "output.txt"), reference)
        printed = capture([program], work, inputs["search"]).decode()
        run([floor, reference], work, inputs["write"])
        with open(reference, "rb") as a, open(os.path.join(work, "output.txt"), "rb") as b:
            if a.read() != b.read():
                sys.exit("the floor wrote another file than nonattack")

        pairs = {
            "write": ([program], [floor, reference], inputs["write"]),
            "search": ([program], [start_only, printed], inputs["search"]),
        }
        times = {name: ([], []) for name in pairs}
        peaks = {name: [0, 0] for name in pairs}
        for _ in range(args.rounds):
            for name, (mine, base, stdin_path) in pairs.items():
                for side, argv in enumerate((mine, base)):
                    seconds, peak = run(argv, work, stdin_path)
                    times[name][side].append(seconds)
                    peaks[name][side] = max(peaks[name][side], peak)

    finally:
        shutil.rmtree(root, ignore_errors=True)

    print(f"{args.rounds} rounds; wall time in ms as median (min-max); peak memory in KiB")
    print(f"{'run':<7} {'nonattack':>22} {'floor':>22} {'ratio':>6} {'target':>7}"
          f" {'peak':>6} {'floor peak':>10}")
    for name in pairs:
        mine, base = (median_min_max([t * 1000 for t in side]) for side in times[name])
        ratio = mine[0] / base[0]
        verdict = "met" if ratio <= TARGETS[name] else "MISSED"
        print(f"{name:<7} {mine[0]:>8.2f} ({mine[1]:.2f}-{mine[2]:.2f})"
              f" {base[0]:>8.2f} ({base[1]:.2f}-{base[2]:.2f})"
              f" {ratio:>6.3f} {'<=' + format(TARGETS[name], '.2f'):>7} {verdict}"
              f" {peaks[name][0]:>6} {peaks[name][1]:>10}")


if __name__ == "__main__":
    main()
