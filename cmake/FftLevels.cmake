# lmx_add_fft_level(<level>)
# Compiles levels/Level<level>.cpp alone with the level's instruction-set flags
# into the object library nrv_fft_level<level> (namespace nrv::fft::lvl<level>)
# and adds its objects to nrv_fft; the test tree scans them. Contraction stays
# off: fused multiply-adds appear only where written. Functions start on a
# cache line: the straight-line kernels ran up to 12 % slower when an
# unrelated change moved one to another offset within its line.
set(NRV_FFT_LEVEL_0 sse2)
set(NRV_FFT_LEVEL_1 sse3)
set(NRV_FFT_LEVEL_2 ssse3)
set(NRV_FFT_LEVEL_3 ssse3-movbe)
set(NRV_FFT_LEVEL_4 sse4.1)
set(NRV_FFT_LEVEL_5 avx)
set(NRV_FFT_LEVEL_6 avx2-fma-bmi)
function(lmx_add_fft_level level)
  lmx_add_level_object(nrv_fft ${NRV_FFT_LEVEL_${level}} NAME level${level}
    NAMESPACE lvl${level}
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/levels/Level${level}.cpp"
    FLAGS -fno-fast-math -falign-functions=64
    LABEL fft)
endfunction()
