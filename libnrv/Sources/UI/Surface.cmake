# nrv_ui_surface: the equalizer's control surface model, headless: layers
# and points mirrored from the layers' UI parameters, the pixel / surface /
# parameter coordinate mapping, loading, the write path with its hold, hit
# testing and hover, the point selection per channel group and bridge, and
# the temporary band swept across the spectrum; the drawn geometry (plot
# rectangle, graph points, slider tracks), the draw list with its band
# tints, the point numbers, and the drawing view over them.
add_library(nrv_ui_surface STATIC
  Surface/CControlSurface.cpp
  Surface/CControlSurfaceBase.cpp
  Surface/CControlSurfaceCommit.cpp
  Surface/CControlSurfaceEdit.cpp
  Surface/CControlSurfaceHit.cpp
  Surface/CControlSurfaceLayer.cpp
  Surface/CControlSurfaceLoad.cpp
  Surface/CControlSurfaceSelection.cpp
  Surface/CControlSurfaceSweep.cpp
  Surface/CControlSurfaceVisual.cpp
  Surface/CControlSurfaceXYList.cpp
  Surface/CSurfaceDrawList.cpp
  Surface/CSurfaceGeometry.cpp
  Surface/CSurfacePointNumbers.cpp)
set_target_properties(nrv_ui_surface PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_surface PUBLIC nrv_ui_ruler nrv_ui_params nrv_ui_palette nrv_ui_resources nrv_text_view nrv_views nrv_core)
