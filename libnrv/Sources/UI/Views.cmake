# nrv_views: the view object and its bases (tree links, placement
# attributes, input flags and events, the view vocabulary, commands, colour
# slots and colour tables, states and their morphs, the error popup, the tree dump, the window, mouse and cursor services, the drag record with its response curve and the global settings it reads) and each view's rendering
# half (the faces the sector map, the rendering pass and the gradient animation
# draw through), headless. It builds against the renderer without the GUI
# platform (nrv_render_core): the window layer hands the root view its sector
# map, so plug-in modules without an editor never link the GUI platform.
# With it, the controls that need no parameter side: the picture, the frame
# and shadow, the status line, the colour fill and the gradient overlay with
# its pixel loop.
add_library(nrv_views STATIC
  CDragInfo.cpp
  CDragModifier.cpp
  CGlobalSettings.cpp
  CView.cpp
  CViewAreaUpdate.cpp
  CViewBaseCtlEvents.cpp
  CViewBasePlacement.cpp
  CViewBasePlacementAttrs.cpp
  CViewBaseState.cpp
  CViewBaseStates.cpp
  CViewColorSlot.cpp
  CViewColorTable.cpp
  CViewColorTableRows.cpp
  CViewCommand.cpp
  CViewErrorPopup.cpp
  CViewHoverChain.cpp
  CViewImage.cpp
  CViewPointerRoute.cpp
  CViewPopups.cpp
  CViewRegistration.cpp
  CViewRender.cpp
  CViewState.cpp
  CViewTreeDump.cpp
  CViewWindowServices.cpp
  Controls/CColorFill.cpp
  Controls/CFrame.cpp
  Controls/CGradientBase.cpp
  Controls/CPicture.cpp
  Controls/CStatusLineController.cpp
  Controls/OverlayKernels.cpp)
set_target_properties(nrv_views PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_views PUBLIC nrv_view_area nrv_render_core nrv_ui_resources nrv_graphics nrv_core)
# Only the AVX2 form of the overlay loop gets the -m flags; it runs after a
# processor check.
lmx_add_level_object(nrv_views avx2-fma NAMESPACE avx2 NAME avx2_overlays
  SOURCES Controls/levels/OverlayKernelsAvx2.cpp
  LIBS nrv_core
  LABEL nrv)

# nrv_controls: the controls bound to UI parameters and dynamic lists (the
# push button with its toggle, checkbox and drop-down behaviour, the
# confirming button, the group label, the rotary knob and its label ring),
# over the
# views and the editor's parameter side.
add_library(nrv_controls STATIC
  Controls/CButton.cpp
  Controls/CButtonOK.cpp
  Controls/CGroupLabel.cpp
  Controls/CUIParamController.cpp
  Knob/CKnob.cpp
  Knob/CKnobLabels.cpp
  Knob/KnobMath.cpp)
set_target_properties(nrv_controls PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_controls PUBLIC nrv_ui_params nrv_views nrv_core)
