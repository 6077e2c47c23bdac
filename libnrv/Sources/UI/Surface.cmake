# nrv_ui_surface: the equalizer's control surface model, headless: layers
# and points mirrored from the layers' UI parameters, the pixel / surface /
# parameter coordinate mapping, loading, the write path with its hold, hit
# testing and hover, the point selection per channel group and bridge, and
# the temporary band swept across the spectrum; the left button's gestures
# (press, drag, release over CDragInfo), band on/off, the right button's strokes, the
# wheel and the extra buttons; the point menu of filter types and the
# frequency notice; the selection area, zoom rectangles, panning and
# automatic scrolling; freeform drawing over the curve resampler; the
# surface's commands; the read-out of the position under the pointer; CSV load and save of the bands
# through the file dialog; the drawn geometry (plot
# rectangle, graph points, slider tracks), the draw list with its band
# tints, the point numbers, and the drawing view over them.
add_library(nrv_ui_surface STATIC
  Surface/CCurveResampler.cpp
  Surface/CControlSurface.cpp
  Surface/CControlSurfaceBands.cpp
  Surface/CControlSurfaceBase.cpp
  Surface/CControlSurfaceCommands.cpp
  Surface/CControlSurfaceCommit.cpp
  Surface/CControlSurfaceCsv.cpp
  Surface/CControlSurfaceDrag.cpp
  Surface/CControlSurfaceEdit.cpp
  Surface/CControlSurfaceEvents.cpp
  Surface/CControlSurfaceFreeform.cpp
  Surface/CControlSurfaceHit.cpp
  Surface/CControlSurfaceLayer.cpp
  Surface/CControlSurfaceLoad.cpp
  Surface/CControlSurfaceNotice.cpp
  Surface/CControlSurfacePopup.cpp
  Surface/CControlSurfaceReadout.cpp
  Surface/CControlSurfaceRight.cpp
  Surface/CControlSurfaceScroll.cpp
  Surface/CControlSurfaceSelection.cpp
  Surface/CControlSurfaceSweep.cpp
  Surface/CControlSurfaceVisual.cpp
  Surface/CControlSurfaceXYList.cpp
  Surface/CControlSurfaceZoom.cpp
  Surface/CSurfaceCsv.cpp
  Surface/CSurfaceDrawList.cpp
  Surface/CSurfaceGeometry.cpp
  Surface/CSurfacePointNumbers.cpp)
set_target_properties(nrv_ui_surface PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_surface PUBLIC nrv_ui_ruler nrv_ui_params nrv_ui_palette nrv_ui_resources nrv_text_view nrv_window nrv_views nrv_core)
