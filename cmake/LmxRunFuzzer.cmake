# Runs one libFuzzer target for a few seconds from its corpus (a scratch copy,
# so the committed corpus only changes by hand). The seconds come from the
# environment of the run, LMX_FUZZ_SECONDS (default 5).
set(SECONDS "$ENV{LMX_FUZZ_SECONDS}")
if(NOT SECONDS MATCHES "^[0-9]+$")
  set(SECONDS 5)
endif()
if(NOT EXISTS "${FUZZER}")
  message(FATAL_ERROR "${FUZZER} is missing: build the fuzz tree's lmx_fuzzers target")
endif()
get_filename_component(name "${FUZZER}" NAME)
set(work "${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
if(EXISTS "${CORPUS}")
  file(COPY "${CORPUS}/" DESTINATION "${work}")
endif()
execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10
                        -print_final_stats=1 "${work}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name} found a fault (exit ${rc}); the reproducer is in the folder it printed")
endif()
