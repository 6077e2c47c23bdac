# Runs nrvdefc on a bad source: it must fail, name the fault and leave no output.
file(REMOVE "${OUT}")
execute_process(COMMAND "${TOOL}" --tags "${TAGS}" "${SOURCE}" "${OUT}"
  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "nrvdefc accepted ${SOURCE}")
endif()
if(NOT errors MATCHES "${EXPECTED}")
  message(FATAL_ERROR "nrvdefc said '${errors}', expected '${EXPECTED}'")
endif()
if(EXISTS "${OUT}" OR EXISTS "${OUT}.tmp")
  message(FATAL_ERROR "nrvdefc left output behind for a bad source")
endif()
