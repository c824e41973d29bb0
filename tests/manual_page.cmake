# Renders the manual page PAGE with groff's man macros and every warning on,
# for the default device and for a terminal; fails if groff says anything.
foreach(device IN ITEMS ps utf8)
  execute_process(
    COMMAND "${GROFF}" -man -ww -z -T${device} "${PAGE}"
    RESULT_VARIABLE status
    ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -T${device} on ${PAGE} ended with ${status}:\n${warnings}")
  endif()
endforeach()
