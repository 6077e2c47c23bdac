# The sanitizer tree's test programs link the code bases' libraries as shared
# libraries (lmx_share_framework_libraries), so that the framework code and
# the sanitizers' data it carries (a descriptor for every UBSan check site,
# padded and registered by ASan like a user global) are on disk once instead
# of once in each of some 380 test programs.
#
# Every static library of the code bases that a test program reaches gets a
# twin <library>_shared (lib/lib<library>.so): the whole static archive, with
# the twins of the libraries it depends on in front of it, so nothing of
# another library is copied in. A test program gets the twins of every
# library it reaches in front of its own link line: the linker takes each
# symbol from the first that defines it, a twin, and pulls no member of the
# static archives after them, which stay on the line for their usage
# requirements (include folders, definitions) only.
#
# What stays as it was:
# - plug-in modules (MODULE libraries) link the static archives, so each has
#   its own framework copy, hidden behind its version script and -Bsymbolic;
# - the optimized tree and the fuzz tree (only the sanitizer tree calls this);
# - a test program whose property LMX_STATIC_FRAMEWORKS is true (lmx_add_test
#   STATIC_FRAMEWORKS: tests of what follows the module holding the code), or that
#   links lmx_nrv_mem_probe_options (its linker --wrap routes the framework's
#   own calls, which it only can inside one static link).

# The targets a link item names: aliases resolved, $<LINK_ONLY:…> unwrapped;
# other generator expressions and CMake's directory markers give nothing.
function(_lmx_link_item_target item out)
  set(${out} "" PARENT_SCOPE)
  if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
    set(item "${CMAKE_MATCH_1}")
  endif()
  if(item MATCHES "[$<>]" OR item MATCHES "^::@")
    return()
  endif()
  if(NOT TARGET "${item}")
    return()
  endif()
  get_target_property(aliased "${item}" ALIASED_TARGET)
  if(aliased)
    set(item "${aliased}")
  endif()
  set(${out} "${item}" PARENT_SCOPE)
endfunction()

# Every target reachable from <target>'s link libraries (not <target> itself),
# each once; memoised per target.
function(_lmx_link_closure target out)
  get_property(known GLOBAL PROPERTY _LMX_CLOSURE_${target} SET)
  if(known)
    get_property(closure GLOBAL PROPERTY _LMX_CLOSURE_${target})
    set(${out} "${closure}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(items "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND items ${interface})
  endif()
  set(closure "")
  foreach(item IN LISTS items)
    _lmx_link_item_target("${item}" dep)
    if(dep STREQUAL "" OR dep STREQUAL target)
      continue()
    endif()
    get_target_property(imported ${dep} IMPORTED)
    list(APPEND closure ${dep})
    if(NOT imported)
      _lmx_link_closure(${dep} more)
      list(APPEND closure ${more})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY _LMX_CLOSURE_${target} "${closure}")
  set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# Puts the twins on <target>'s link line in front of its objects (as link
# options; CMake would sort link libraries among the static archives), and
# their folder on its run path.
function(_lmx_link_twins_first target twins folder)
  if(twins STREQUAL "")
    return()
  endif()
  set(files "")
  foreach(twin IN LISTS twins)
    list(APPEND files "$<TARGET_FILE:${twin}>")
  endforeach()
  target_link_options(${target} PRIVATE ${files})
  add_dependencies(${target} ${twins})
  set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH "${folder}")
endfunction()

# lmx_share_framework_libraries(LIBRARIES_FROM folder… PROGRAMS_FROM folder…)
# Gives the programs below PROGRAMS_FROM the shared twins of the static
# libraries below LIBRARIES_FROM (see the head of this file).
function(lmx_share_framework_libraries)
  cmake_parse_arguments(A "" "" "LIBRARIES_FROM;PROGRAMS_FROM" ${ARGN})
  set(libraries "")
  foreach(folder IN LISTS A_LIBRARIES_FROM)
    _lmx_targets_below("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endforeach()

  set(programs "")
  foreach(folder IN LISTS A_PROGRAMS_FROM)
    _lmx_targets_below("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(keep ${target} LMX_STATIC_FRAMEWORKS)
      if(NOT type STREQUAL "EXECUTABLE" OR keep)
        continue()
      endif()
      _lmx_link_closure(${target} closure)
      if("lmx_nrv_mem_probe_options" IN_LIST closure)
        continue()
      endif()
      list(APPEND programs ${target})
    endforeach()
  endforeach()

  # Twins of the libraries some program reaches, and of what those reach.
  set(shared "")
  foreach(program IN LISTS programs)
    _lmx_link_closure(${program} closure)
    foreach(dep IN LISTS closure)
      if(dep IN_LIST libraries)
        list(APPEND shared ${dep})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES shared)

  set(folder "${CMAKE_BINARY_DIR}/lib")
  set(empty "${folder}/SharedTwin.cpp")
  file(GENERATE OUTPUT "${empty}" CONTENT
    "// Generated: the one source of every shared twin (cmake/LmxSharedFrameworks.cmake).\n")
  foreach(library IN LISTS shared)
    add_library(${library}_shared SHARED "${empty}")
    set_target_properties(${library}_shared PROPERTIES
      OUTPUT_NAME ${library} LIBRARY_OUTPUT_DIRECTORY "${folder}")
    _lmx_link_closure(${library} closure)
    set(twins "")
    foreach(dep IN LISTS closure)
      if(dep IN_LIST shared)
        list(APPEND twins ${dep}_shared)
      endif()
    endforeach()
    _lmx_link_twins_first(${library}_shared "${twins}" "${folder}")
    target_link_libraries(${library}_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()

  foreach(program IN LISTS programs)
    _lmx_link_closure(${program} closure)
    set(twins "")
    foreach(dep IN LISTS closure)
      if(dep IN_LIST shared)
        list(APPEND twins ${dep}_shared)
      endif()
    endforeach()
    _lmx_link_twins_first(${program} "${twins}" "${folder}")
  endforeach()
endfunction()
