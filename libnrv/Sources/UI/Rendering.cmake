# nrv_render_core: the software renderer without the GUI platform: the linear
# bitmap (fills, blends, image layers, strokes) and its pixel loops, generic
# and AVX2, the brush-stroke rasterizer, clip areas, the rendering pass's
# view operations, the gradient animation and the faces the renderer sees of
# a view. The views build against it, so a plug-in module without an editor
# never links the GUI platform.
add_library(nrv_render_core STATIC
  BitmapKernels.cpp
  CGradientAnimation.cpp
  CLinearBitmap.cpp
  CLinearBitmapLayer.cpp
  CBrushCache.cpp
  CStrokeBrush.cpp
  CStrokeRasterizer.cpp
  CViewClipArea.cpp
  CViewPass.cpp)
set_target_properties(nrv_render_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_render_core PUBLIC nrv_graphics nrv_core platform_os)
# Only the AVX2 form gets the -m flags; it runs after a processor check.
lmx_add_level_object(nrv_render_core avx2-fma NAMESPACE avx2 NAME avx2_pixels
  SOURCES levels/BitmapKernelsAvx2.cpp
  LIBS nrv_core
  LABEL nrv)

# nrv_render: the sector bitmaps on the GUI platform's shared image and the
# window's sector map, over the core. Static, position-independent.
add_library(nrv_render STATIC
  CLinearBitmapDC.cpp
  CSector.cpp
  CSectorMap.cpp
  CSectorMerge.cpp)
set_target_properties(nrv_render PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_render PUBLIC nrv_render_core platform_gui)
