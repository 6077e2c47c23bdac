# nrv_views: the view object and its bases (tree links, placement
# attributes, input flags and events, the view vocabulary, commands, colour
# slots and colour tables, states and their morphs), headless.
add_library(nrv_views STATIC
  CView.cpp
  CViewBaseCtlEvents.cpp
  CViewBasePlacement.cpp
  CViewBasePlacementAttrs.cpp
  CViewBaseState.cpp
  CViewBaseStates.cpp
  CViewColorSlot.cpp
  CViewColorTable.cpp
  CViewCommand.cpp
  CViewHoverChain.cpp
  CViewPointerRoute.cpp
  CViewPopups.cpp
  CViewRegistration.cpp
  CViewState.cpp)
set_target_properties(nrv_views PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_views PUBLIC nrv_view_area nrv_graphics nrv_core)
