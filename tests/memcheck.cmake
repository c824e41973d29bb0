# Runs PROGRAM under valgrind's memcheck with INPUT as its standard input, in
# a fresh working folder WORK. Fails on any memory error or definite leak.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}.in" "${INPUT}")
execute_process(
  COMMAND "${VALGRIND}" --tool=memcheck --quiet --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite --show-leak-kinds=definite "${PROGRAM}"
  INPUT_FILE "${WORK}.in"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "memcheck of ${PROGRAM} with input '${INPUT}' ended with ${status}:\n${errors}")
endif()
