# lmx_add_fft_level(<level> <flags>...)
# Compiles levels/Level<level>.cpp alone with the level's instruction-set flags
# into the object library nrv_fft_level<level> and adds its objects to nrv_fft.
# Contraction stays off: fused multiply-adds appear only where written.
function(lmx_add_fft_level level)
  set(target nrv_fft_level${level})
  add_library(${target} OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/levels/Level${level}.cpp")
  target_compile_options(${target} PRIVATE ${ARGN} -ffp-contract=off -fno-fast-math)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_sources(nrv_fft PRIVATE $<TARGET_OBJECTS:${target}>)
  set_property(GLOBAL APPEND PROPERTY NRV_FFT_LEVEL_TARGETS ${target})
endfunction()
