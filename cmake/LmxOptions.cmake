# Compiler settings shared by every target of the tree.

find_program(LMX_CCACHE ccache)
if(LMX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${LMX_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${LMX_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra
  # DSP results must not depend on where the compiler chose to fuse.
  -ffp-contract=off)

if(LMX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined
                      # Line tables stored compressed (zlib), in objects and
                      # programs alike; the sanitizers' symbolizer reads them.
                      -gz)
  add_link_options(-fsanitize=address,undefined -gz)
  # A position-independent program keeps one run-time relocation for each
  # pointer of those descriptors (about 40 % of a large test program); test
  # programs are never loaded at a random address on purpose.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

if(LMX_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LMX_BUILD_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Every library of the fuzz tree carries coverage; only fuzz targets link the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
