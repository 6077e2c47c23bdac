# nrv_view_area: view-area geometry (registers of the window's expression
# context, setters, layout pass, rectangles). Static, position-independent.
add_library(nrv_view_area STATIC
  CRealRect.cpp
  CViewArea.cpp
  CViewAreaCompact.cpp
  CViewAreaContext.cpp
  CViewAreaDocked.cpp
  CViewAreaInline.cpp
  CViewAreaLayered.cpp
  CViewAreaLayout.cpp
  CViewAreaRects.cpp
  CViewAreaSetters.cpp
  CViewAreaUpdateHandler.cpp)
set_target_properties(nrv_view_area PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_view_area PUBLIC nrv_core)
