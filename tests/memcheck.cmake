# Runs PROGRAM with ARGUMENTS (separated by blanks) under valgrind's memcheck,
# with INPUT as its standard input, in a fresh working folder WORK. Fails on
# any memory error or definite leak. No file it writes may pass 64 MiB.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}.in" "${INPUT}")
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(
  COMMAND sh -c "ulimit -f 131072 && exec \"$@\"" memcheck
          "${VALGRIND}" --tool=memcheck --quiet --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite --show-leak-kinds=definite "${PROGRAM}" ${arguments}
  INPUT_FILE "${WORK}.in"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
# A refused command line ends with 2; memory errors end with 99.
if(NOT status EQUAL 0 AND NOT (status EQUAL 2 AND errors MATCHES "see '"))
  message(FATAL_ERROR "memcheck of ${PROGRAM} ${ARGUMENTS} with input '${INPUT}' ended with ${status}:\n${errors}")
endif()
