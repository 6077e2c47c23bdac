# One helper for every source compiled for one processor level.
#
# lmx_add_level_object(<library> <level> NAMESPACE ns SOURCES … [FLAGS …] [LIBS …]
#                      [LABEL label] [NAME suffix])
# Compiles SOURCES alone with the level's instruction-set flags (plus FLAGS)
# into the object library <library>_<level> and adds its objects to
# <library> (the object library is <library>_<suffix> when NAME is given).
# LIBS give the sources the include folders and definitions of those
# libraries, as <library>'s own sources get them. Everything the sources define sits in a namespace whose name
# contains "ns::" (a per-level namespace), so no inline copy compiled for one
# level can be folded into another level's or the baseline's code. In a test
# tree every such object, and the baseline objects of <library> that call
# it, are scanned for instructions beyond their level (test isa.<library>_<level>
# and isa.<library>, label LABEL).
#
# Levels (x86-64; each includes the ones above it):
#   sse2          the x86-64 baseline, no flags
#   sse3          -msse3
#   ssse3         -mssse3
#   ssse3-movbe   -mssse3 -mmovbe
#   sse4.1        -msse4.1
#   avx           -mavx
#   avx2-fma      -mavx2 -mfma
#   avx2-fma-bmi  -mavx2 -mfma -mbmi -mbmi2
set(LMX_LEVEL_FLAGS_sse2 "")
set(LMX_LEVEL_FLAGS_sse3 -msse3)
set(LMX_LEVEL_FLAGS_ssse3 -mssse3)
set(LMX_LEVEL_FLAGS_ssse3-movbe -mssse3 -mmovbe)
set(LMX_LEVEL_FLAGS_sse4.1 -msse4.1)
set(LMX_LEVEL_FLAGS_avx -mavx)
set(LMX_LEVEL_FLAGS_avx2-fma -mavx2 -mfma)
set(LMX_LEVEL_FLAGS_avx2-fma-bmi -mavx2 -mfma -mbmi -mbmi2)

function(lmx_add_level_object library level)
  cmake_parse_arguments(A "" "NAMESPACE;LABEL;NAME" "SOURCES;FLAGS;LIBS" ${ARGN})
  if(NOT DEFINED LMX_LEVEL_FLAGS_${level})
    message(FATAL_ERROR "lmx_add_level_object: unknown level '${level}'")
  endif()
  if(NOT A_NAMESPACE OR NOT A_SOURCES)
    message(FATAL_ERROR "lmx_add_level_object: NAMESPACE and SOURCES are required")
  endif()
  if(NOT A_NAME)
    string(MAKE_C_IDENTIFIER "${level}" A_NAME)
  endif()
  set(target ${library}_${A_NAME})
  add_library(${target} OBJECT ${A_SOURCES})
  target_compile_options(${target} PRIVATE ${LMX_LEVEL_FLAGS_${level}} ${A_FLAGS} -ffp-contract=off)
  # The level's sources see what the library's own sources see.
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
  if(A_LIBS)
    target_link_libraries(${target} PRIVATE ${A_LIBS})
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_sources(${library} PRIVATE $<TARGET_OBJECTS:${target}>)
  set_property(GLOBAL APPEND PROPERTY LMX_LEVEL_OBJECTS "${target}|${level}|${A_NAMESPACE}|${A_LABEL}")
  get_property(baselines GLOBAL PROPERTY LMX_LEVEL_BASELINES)
  if(NOT "${library}|${A_LABEL}" IN_LIST baselines)
    set_property(GLOBAL APPEND PROPERTY LMX_LEVEL_BASELINES "${library}|${A_LABEL}")
  endif()
endfunction()

# lmx_add_level_scans(): in the test tree, one scan test per level object
# and per library holding level objects (its own baseline objects). Called
# once, after every library is defined.
function(lmx_add_level_scans)
  find_program(LMX_OBJDUMP objdump REQUIRED)
  find_program(LMX_NM nm REQUIRED)
  # The patterns themselves, against lines whose answer is known.
  add_test(NAME isa.patterns
    COMMAND ${CMAKE_COMMAND} -DSCAN=${LMX_CMAKE_DIR}/LmxIsaScan.cmake
            -P "${CMAKE_SOURCE_DIR}/tests/cmake/IsaScanPatternsTest.cmake")
  set_tests_properties(isa.patterns PROPERTIES LABELS fft)
  get_property(objects GLOBAL PROPERTY LMX_LEVEL_OBJECTS)
  foreach(entry IN LISTS objects)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 level)
    list(GET parts 2 ns)
    list(GET parts 3 label)
    add_test(NAME isa.${target}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${LMX_OBJDUMP} -DNM=${LMX_NM} -DLEVEL=${level}
              -DNAMESPACE=${ns} "-DOBJECTS=$<TARGET_OBJECTS:${target}>"
              -P "${LMX_CMAKE_DIR}/LmxIsaScan.cmake")
    set_tests_properties(isa.${target} PROPERTIES LABELS "${label}")
  endforeach()
  get_property(baselines GLOBAL PROPERTY LMX_LEVEL_BASELINES)
  foreach(entry IN LISTS baselines)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 library)
    list(GET parts 1 label)
    # The library's own objects: its baseline code, the callers of the levels.
    add_test(NAME isa.${library}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${LMX_OBJDUMP} -DNM=${LMX_NM} -DLEVEL=sse2
              "-DOBJECTS=$<TARGET_OBJECTS:${library}>"
              -P "${LMX_CMAKE_DIR}/LmxIsaScan.cmake")
    set_tests_properties(isa.${library} PROPERTIES LABELS "${label}")
  endforeach()
endfunction()
