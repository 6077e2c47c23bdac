# nrv_render: the software renderer's pixel buffers (linear bitmap, and the
# sector bitmap on the GUI platform's shared image), image-layer drawing, brush
# strokes, and their pixel loops, generic and AVX2. Static,
# position-independent.
add_library(nrv_render STATIC
  BitmapKernels.cpp
  CGradientAnimation.cpp
  CLinearBitmap.cpp
  CLinearBitmapDC.cpp
  CLinearBitmapLayer.cpp
  CSector.cpp
  CSectorMap.cpp
  CStrokeBrush.cpp
  CStrokeRasterizer.cpp
  CViewClipArea.cpp
  CViewPass.cpp)
set_target_properties(nrv_render PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_render PUBLIC nrv_graphics nrv_core platform_gui platform_os)
# Only the AVX2 form gets the -m flags; it runs after a processor check.
lmx_add_level_object(nrv_render avx2-fma NAMESPACE avx2 NAME avx2_pixels
  SOURCES levels/BitmapKernelsAvx2.cpp
  LIBS nrv_core
  LABEL nrv)
