# lmx_bind_lazily(<module> LIBRARIES <soname>... [LIST_DIR dir])
# The module loads each named system library on its first call into it
# instead of at its own load (platform/os/LazyLibrary.h): the libraries of
# the editor (X11, cairo, fonts, GL) cost a host more time than the rest of
# the module's load together, and a module that only processes never calls
# them. Each library's functions are listed in cmake/lazy/<soname>.syms
# (LIST_DIR/<soname>.syms when given; scripts/lazy-symbols prints what a
# module calls); the module is linked
# with --as-needed, so the listed stubs take the place of the library, and
# the build fails when a library is still needed (a function missing from
# its list) or a name is not a function of it.
set(LMX_LAZY_DIR "${CMAKE_CURRENT_LIST_DIR}/lazy")
# What every module's editor brings (platform_gui, platform_gui_x11).
set(LMX_LAZY_EDITOR_LIBRARIES
  libX11.so.6 libXext.so.6 libXrandr.so.2 libXcursor.so.1 libXfixes.so.3
  libcairo.so.2 libpixman-1.so.0 libfontconfig.so.1 libfreetype.so.6)

function(lmx_bind_lazily target)
  cmake_parse_arguments(A "" "LIST_DIR" "LIBRARIES" ${ARGN})
  if(NOT A_LIST_DIR)
    set(A_LIST_DIR "${LMX_LAZY_DIR}")
  endif()
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/${target}_lazy")
  set(sonames "")
  foreach(soname IN LISTS A_LIBRARIES)
    get_filename_component(listDir "${A_LIST_DIR}" ABSOLUTE)
    set(list "${listDir}/${soname}.syms")
    if(NOT EXISTS "${list}")
      message(FATAL_ERROR "lmx_bind_lazily(${target}): no ${list}")
    endif()
    string(MAKE_C_IDENTIFIER "${soname}" id)
    find_library(LMX_LAZY_PATH_${id} NAMES "${soname}" NO_CACHE)
    if(NOT LMX_LAZY_PATH_${id})
      # find_library looks for development names; the run-time name sits
      # beside them in the linker's folders.
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${soname}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
      set(LMX_LAZY_PATH_${id} "${found}")
    endif()
    set(stubs "${outdir}/${id}.S")
    add_custom_command(OUTPUT "${stubs}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
      COMMAND ${CMAKE_COMMAND} -DSONAME=${soname} -DLIST=${list} -DLIBRARY=${LMX_LAZY_PATH_${id}}
              -DID=${id} -DOUT=${stubs} -P "${LMX_CMAKE_DIR}/LmxLazyStubs.cmake"
      DEPENDS "${list}" "${LMX_CMAKE_DIR}/LmxLazyStubs.cmake"
      COMMENT "Lazy stubs of ${soname} for ${target}" VERBATIM)
    target_sources(${target} PRIVATE "${stubs}")
    set_source_files_properties("${stubs}" PROPERTIES LANGUAGE ASM)
    list(APPEND sonames "${soname}")
  endforeach()
  target_link_libraries(${target} PRIVATE platform_os)
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  list(JOIN sonames "," joined)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${target}> -DSONAMES=${joined}
            -P "${LMX_CMAKE_DIR}/LmxLazyCheck.cmake"
    VERBATIM)
endfunction()
