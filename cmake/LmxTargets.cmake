# One helper per kind of target. Every CMakeLists.txt below the top uses these.

# Adds every direct subfolder that has a CMakeLists.txt, so a new module
# needs no edit of its parent. Named folders are added with a plain
# add_subdirectory, so a renamed one fails the configure step.
function(lmx_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

set(LMX_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# lmx_add_host_tool(<name> SOURCES … [LIBS …])
# A program the build runs on the build machine (definition compiler, bank
# and preset generators): built into host-tools/, out of the program folder
# bin/, and never installed.
function(lmx_add_host_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/host-tools")
endfunction()

# lmx_plugin_module(<name> EXPORTS sym… OUTPUT_NAME n OUTPUT_DIR dir SOURCES … [LIBS …])
# What every plug-in module shares, whatever its interface: a MODULE library
# with hidden visibility, only EXPORTS exported through a version script,
# -Bsymbolic and -fno-gnu-unique so two plug-ins or a reload never share
# framework statics, no undefined symbols.
function(lmx_plugin_module name)
  cmake_parse_arguments(A "" "OUTPUT_NAME;OUTPUT_DIR" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
  list(JOIN A_EXPORTS "; " joined)
  file(WRITE "${script}.in" "{\n  global: ${joined};\n  local: *;\n};\n")
  configure_file("${script}.in" "${script}" COPYONLY)
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME "${A_OUTPUT_NAME}"
    LIBRARY_OUTPUT_DIRECTORY "${A_OUTPUT_DIR}"
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${script}")
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${name} PRIVATE
    "-Wl,--version-script=${script}" -Wl,-Bsymbolic -Wl,--no-undefined)
  # The loader applies the tens of thousands of relative relocations of a
  # framework's tables (vtables, type information, string tables) from a
  # packed bitmap (DT_RELR, glibc 2.36) instead of one record each.
  target_link_options(${name} PRIVATE -Wl,-z,pack-relative-relocs)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# lmx_add_vst2_module(<name> SOURCES … [LIBS …] [EXPORTS sym…] [OUTPUT_NAME n] [OUTPUT_DIR dir])
# A VST2 plug-in module exporting only VSTPluginMain (plus EXPORTS), isolated
# as lmx_plugin_module says. OUTPUT_DIR defaults to the program's plug-in
# folder.
function(lmx_add_vst2_module name)
  cmake_parse_arguments(A "" "OUTPUT_NAME;OUTPUT_DIR" "SOURCES;LIBS;EXPORTS" ${ARGN})
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR "${LMX_PLUGIN_DIR}")
  endif()
  if(NOT A_OUTPUT_NAME)
    set(A_OUTPUT_NAME ${name})
  endif()
  lmx_plugin_module(${name} SOURCES ${A_SOURCES} LIBS ${A_LIBS} EXPORTS VSTPluginMain ${A_EXPORTS}
    OUTPUT_NAME "${A_OUTPUT_NAME}" OUTPUT_DIR "${A_OUTPUT_DIR}")
endfunction()

# lmx_add_vst3_module(<name> SOURCES … BUNDLE_DIR dir [LIBS …] [EXPORTS sym…] [OUTPUT_NAME n])
# A VST3 module as a Linux bundle: <dir>/<n>.vst3/Contents/x86_64-linux/<n>.so,
# exporting only GetPluginFactory, ModuleEntry and ModuleExit (plus EXPORTS),
# with the same isolation as a VST2 module (lmx_plugin_module).
function(lmx_add_vst3_module name)
  cmake_parse_arguments(A "" "OUTPUT_NAME;BUNDLE_DIR" "SOURCES;LIBS;EXPORTS" ${ARGN})
  if(NOT A_OUTPUT_NAME)
    set(A_OUTPUT_NAME ${name})
  endif()
  lmx_plugin_module(${name} SOURCES ${A_SOURCES} LIBS ${A_LIBS}
    EXPORTS GetPluginFactory ModuleEntry ModuleExit ${A_EXPORTS}
    OUTPUT_NAME "${A_OUTPUT_NAME}" OUTPUT_DIR "${A_BUNDLE_DIR}/${A_OUTPUT_NAME}.vst3/Contents/x86_64-linux")
endfunction()

# lmx_embed_files(<target> NAMESPACE ns FILES f… [NAMES n…])
# Turns files into byte arrays linked into <target>, in place of resources.
# Generates <target>_embedded.h declaring `extern const unsigned char ns::<name>[]`
# and `extern const std::size_t ns::<name>_size` (name from NAMES, else the file
# name with non-identifier characters as '_').
function(lmx_embed_files target)
  cmake_parse_arguments(A "" "NAMESPACE" "FILES;NAMES" ${ARGN})
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded")
  set(header "${outdir}/${target}_embedded.h")
  set(sources "")
  set(decls "")
  list(LENGTH A_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET A_FILES ${i} file)
    get_filename_component(abs "${file}" ABSOLUTE)
    if(A_NAMES)
      list(GET A_NAMES ${i} sym)
    else()
      get_filename_component(sym "${file}" NAME)
      string(MAKE_C_IDENTIFIER "${sym}" sym)
    endif()
    set(src "${outdir}/${sym}.cpp")
    add_custom_command(OUTPUT "${src}"
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${src} -DNS=${A_NAMESPACE} -DSYM=${sym}
              -P "${LMX_CMAKE_DIR}/LmxEmbedFile.cmake"
      DEPENDS "${abs}" "${LMX_CMAKE_DIR}/LmxEmbedFile.cmake"
      COMMENT "Embedding ${file}" VERBATIM)
    list(APPEND sources "${src}")
    string(APPEND decls "extern const unsigned char ${sym}[];\nextern const std::size_t ${sym}_size;\n")
  endforeach()
  file(GENERATE OUTPUT "${header}" CONTENT
       "#pragma once\n#include <cstddef>\nnamespace ${A_NAMESPACE} {\n${decls}}\n")
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PRIVATE "${outdir}")
endfunction()

# lmx_test_program_name(<out> <SourceStemTest>): the program name a test
# source gives, in the tree's one scheme (EngineJackRateTest -> engine_jack_rate_tests).
function(lmx_test_program_name out stem)
  string(REGEX REPLACE "Test$" "" base "${stem}")
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" base "${base}")
  string(REGEX REPLACE "([A-Z])([A-Z][a-z])" "\\1_\\2" base "${base}")
  string(TOLOWER "${base}_tests" base)
  set(${out} "${base}" PARENT_SCOPE)
endfunction()

# lmx_add_test(<name> SOURCES … [LIBS …] LABELS label… [TIMEOUT s] [ENV k=v…] [SERIAL]
#              [STATIC_FRAMEWORKS])
# A GoogleTest program registered with CTest, one CTest test per program so
# that fixtures starting real servers are set up once per program. Every
# program (and every server or peer it starts) runs with a private HOME, XDG
# folders and TMPDIR under <build>/tests/home/<name>, so no test writes into
# the real home folder (PulseAudio's cookie, plug-in settings) or leaves
# files in /tmp. Links lmx_test_support (tests/support/). STATIC_FRAMEWORKS:
# the program links the code bases' static libraries in the sanitizer tree
# too (cmake/LmxSharedFrameworks.cmake), for tests of what follows the module
# that holds the code (data and user folders named after it).
# GCC 12 reports the memcpy and memmove of std::string and std::vector
# growth, once inlined into a test body at -O2, as overlapping or reaching
# past their object (-Wrestrict through <char_traits.h>; -Wstringop-overflow,
# -Wstringop-overread and -Warray-bounds through <stl_algobase.h>: known
# false reports of that compiler's range analysis, with sizes like 2^63 that
# no object has). Test programs of an optimized GCC 12 build leave those
# checks off; the product's code keeps them, and the test tree (-O1) has none
# to make.
function(lmx_quiet_optimizer_false_reports target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
  endif()
endfunction()

function(lmx_add_test name)
  cmake_parse_arguments(A "SERIAL;STATIC_FRAMEWORKS" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV;FIXTURES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${A_LIBS} lmx_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  lmx_quiet_optimizer_false_reports(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(A_STATIC_FRAMEWORKS)
    set_target_properties(${name} PROPERTIES LMX_STATIC_FRAMEWORKS TRUE)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT})
  set(home "${CMAKE_BINARY_DIR}/tests/home/${name}")
  # TMPDIR stays short: servers put their sockets below it (108 bytes at most).
  file(MAKE_DIRECTORY "${home}/.config" "${home}/.local/share" "${home}/.cache" "${home}/t")
  set(env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_DATA_HOME=${home}/.local/share"
          "XDG_CACHE_HOME=${home}/.cache" "TMPDIR=${home}/t" "TEST_TMPDIR=${home}/t/" ${A_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(A_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${A_FIXTURES}")
  endif()
  # SERIAL: the test measures a real server in real time (levels after a fade,
  # take lengths, clock rates, fault bounds); a machine busy with the rest of
  # the suite would starve the servers it starts.
  if(A_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  # A long program's cost from LMX_TEST_COSTS (name=seconds, tests/CMakeLists.txt):
  # the longest start first.
  list(FILTER LMX_TEST_COSTS INCLUDE REGEX "^${name}=")
  if(LMX_TEST_COSTS)
    string(REGEX REPLACE "^[^=]*=" "" cost "${LMX_TEST_COSTS}")
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# lmx_add_bench(<name> SOURCES … [LIBS …]): a Google Benchmark program (Release tree
# only), linking lmx_test_support (tests/support/) as the tests do.
function(lmx_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_link_libraries(${name} PRIVATE ${A_LIBS} lmx_test_support benchmark::benchmark benchmark::benchmark_main)
endfunction()

# lmx_add_fuzz(<name> SOURCES … [LIBS …] [INCLUDES dir …] [CORPUS dir])
# In the fuzz tree: a libFuzzer program. In the test tree with LMX_FUZZ_DIR set:
# a CTest test (label "fuzz") that runs that program briefly from its corpus.
# In the test tree without a fuzz tree: the same sources linked with a small
# driver that replays the corpus, so the reader's regressions still run under ASan.
function(lmx_add_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT A_CORPUS)
    set(A_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  endif()
  if(LMX_BUILD_FUZZ)
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_include_directories(${name} PRIVATE ${A_INCLUDES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(lmx_fuzzers ${name})
  elseif(LMX_BUILD_TESTS)
    if(LMX_FUZZ_DIR)
      # The run time comes from LMX_FUZZ_SECONDS when the test runs; a target
      # missing from the fuzz tree fails its test rather than being skipped.
      add_test(NAME fuzz.${name}
        COMMAND ${CMAKE_COMMAND} -DFUZZER=${LMX_FUZZ_DIR}/fuzz/${name} -DCORPUS=${A_CORPUS}
                -P "${LMX_CMAKE_DIR}/LmxRunFuzzer.cmake")
    else()
      add_executable(${name}Replay ${A_SOURCES} "${LMX_CMAKE_DIR}/FuzzReplayMain.cpp")
      set_target_properties(${name}Replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
      target_link_libraries(${name}Replay PRIVATE ${A_LIBS})
      lmx_quiet_optimizer_false_reports(${name}Replay)
      target_include_directories(${name}Replay PRIVATE ${A_INCLUDES})
      add_test(NAME fuzz.${name} COMMAND ${name}Replay "${A_CORPUS}")
    endif()
    # A private TMPDIR, as for every test program.
    set(tmp "${CMAKE_BINARY_DIR}/tests/home/fuzz.${name}/t")
    file(MAKE_DIRECTORY "${tmp}")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz" TIMEOUT 120 ENVIRONMENT "TMPDIR=${tmp}")
  endif()
endfunction()
