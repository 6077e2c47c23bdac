# cmake -DMODULE=<file> -DSONAMES=<a,b,...> -P LmxLazyCheck.cmake
# Fails when the module still needs a library it binds lazily (a function
# it calls is missing from the library's list in cmake/lazy/). The module
# moves to <file>.rejected, so the next build links again and
# scripts/lazy-symbols can read what it calls.
execute_process(COMMAND readelf -d "${MODULE}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf cannot read ${MODULE}")
endif()
string(REPLACE "," ";" sonames "${SONAMES}")
foreach(soname IN LISTS sonames)
  string(FIND "${dynamic}" "[${soname}]" at)
  if(at GREATER_EQUAL 0)
    file(RENAME "${MODULE}" "${MODULE}.rejected")
    message(FATAL_ERROR "${MODULE} still needs ${soname}: add the functions it calls "
                        "to cmake/lazy/${soname}.syms (scripts/lazy-symbols on ${MODULE}.rejected lists them)")
  endif()
endforeach()
