# Paths of the source and build tree reach test programs as link-time
# constants, not as literals inside every object that names them.
#
# Why: a literal path differs in every clone of the tree, so an object holding
# one misses the compiler cache in every clean clone, which is exactly what CI
# builds. Before this, about 400 objects of each test tree (a third of the
# compile work) were rebuilt on every CI run however warm the cache was.
#
# lmx_link_build_paths(<folder>...) walks the targets defined below each given
# source folder (relative to the top of the tree). A compile definition
# NAME="<text>" whose text names the source tree, the build tree or a target's
# file becomes NAME=lmx_path_<target>_NAME, where lmx_path_<target>_NAME is a
# const char array of the same text, defined in one generated source of that
# target and declared in a generated header that each of its C and C++
# sources includes first. The generated header holds names only, so it is the
# same in every clone.
#
# Contract for code that uses such a name: it is a const char* of the same
# text, but no longer a string literal, so join with std::string(NAME) + "/x",
# not NAME "/x". #ifdef NAME still works.

function(_lmx_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _lmx_targets_below("${child}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True when a definition's quoted text depends on where the tree is.
function(_lmx_names_tree_path text out)
  set(found FALSE)
  foreach(marker "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}" "$<TARGET_FILE")
    string(FIND "${text}" "${marker}" at)
    if(at GREATER_EQUAL 0)
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_lmx_link_target_paths target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(kept)
  set(declarations "")
  set(values "")
  foreach(definition IN LISTS definitions)
    # Only a whole quoted string; anything else (numbers, generator
    # expressions around the whole definition) stays as it was.
    if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(\"[^\"]*\")$")
      set(name "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
      _lmx_names_tree_path("${text}" moves)
      if(moves)
        set(symbol "lmx_path_${id}_${name}")
        list(APPEND kept "${name}=${symbol}")
        string(APPEND declarations "extern const char ${symbol}[];\n")
        string(APPEND values "extern const char ${symbol}[] = ${text};\n")
        continue()
      endif()
    endif()
    list(APPEND kept "${definition}")
  endforeach()
  if(values STREQUAL "")
    return()
  endif()

  set(folder "${CMAKE_BINARY_DIR}/build-paths")
  set(header "${folder}/${id}.h")
  set(source "${folder}/${id}.cpp")
  set(open "#ifdef __cplusplus\nextern \"C\" {\n#endif\n")
  set(close "#ifdef __cplusplus\n}\n#endif\n")
  file(GENERATE OUTPUT "${header}" CONTENT
    "// Generated: where ${target}'s build-tree paths are (see cmake/LmxBuildPaths.cmake).\n#pragma once\n${open}${declarations}${close}")
  file(GENERATE OUTPUT "${source}" CONTENT
    "// Generated: ${target}'s build-tree paths (see cmake/LmxBuildPaths.cmake).\n#include \"${id}.h\"\n${open}${values}${close}")
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES GENERATED TRUE)
  target_sources(${target} PRIVATE "${source}")
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:C,CXX>:SHELL:-include ${header}>")
endfunction()

function(lmx_link_build_paths)
  foreach(folder IN LISTS ARGN)
    _lmx_targets_below("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      _lmx_link_target_paths(${target})
    endforeach()
  endforeach()
endfunction()
