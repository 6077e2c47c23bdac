# nrv_views: the view object and its bases (tree links, placement
# attributes, input flags and events, the view vocabulary, commands, colour
# slots and colour tables, states and their morphs, the error popup, the tree dump, the window, mouse and cursor services, the drag record with its response curve and the global settings it reads) and each view's rendering
# half (the faces the sector map, the rendering pass and the gradient animation
# draw through), headless. It builds against the renderer without the GUI
# platform (nrv_render_core): the window layer hands the root view its sector
# map, so plug-in modules without an editor never link the GUI platform.
# With it, the controls that need no parameter side: the caption, the
# picture, the frame and shadow, the status line, the window drag and the
# error window's root, the colour fill, and the gradient overlay and the
# spotlight with their pixel loops.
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
  Controls/CCaption.cpp
  Controls/CColorFill.cpp
  Controls/CFrame.cpp
  Controls/CGradientBase.cpp
  Controls/CPicture.cpp
  Controls/CPluginInfoList.cpp
  Controls/CSpotlightBase.cpp
  Controls/CStatusLineController.cpp
  Controls/CWinDrag.cpp
  Controls/CWinErrorMessage.cpp
  Controls/CWinKeyboard.cpp
  Controls/OverlayKernels.cpp)
set_target_properties(nrv_views PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_views PUBLIC nrv_view_area nrv_render_core nrv_ui_resources nrv_graphics nrv_core)
# Only the AVX2 form of the overlay loops gets the -m flags; it runs after a
# processor check.
lmx_add_level_object(nrv_views avx2-fma NAMESPACE avx2 NAME avx2_overlays
  SOURCES Controls/levels/OverlayKernelsAvx2.cpp
  LIBS nrv_core
  LABEL nrv)

# nrv_controls: the controls bound to UI parameters and dynamic lists (the
# push button with its toggle, checkbox and drop-down behaviour, the A/B
# switch, the confirming button, the group label, the slider, read-out and
# scroller bar on the UI-parameter controller, the instance preset selector,
# the undo history control, the parameter-group controller and the quick
# preset selector with its file dialog, the rotary knob and its label
# ring), over the
# views and the editor's parameter side.
add_library(nrv_controls STATIC
  Controls/CButton.cpp
  Controls/CButtonAB.cpp
  Controls/CButtonOK.cpp
  Controls/CColorPicker.cpp
  Controls/CGroupLabel.cpp
  Controls/CHistory.cpp
  Controls/CInstancePresetSelector.cpp
  Controls/CLastCheckDate.cpp
  Controls/CParamGroupController.cpp
  Controls/CQuickPresetSelector.cpp
  Controls/CReadOut.cpp
  Controls/CScreenshotSaver.cpp
  Controls/CScrollerBar.cpp
  Controls/CSelector.cpp
  Controls/CSelectorFPS.cpp
  Controls/CSelectorGroup.cpp
  Controls/CSelectorScale.cpp
  Controls/CSimpleSlider.cpp
  Controls/CUIParamController.cpp
  Knob/CKnob.cpp
  Knob/CKnobLabels.cpp
  Knob/KnobMath.cpp)
set_target_properties(nrv_controls PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_controls PUBLIC nrv_window nrv_ui_palette nrv_ui_params nrv_text_view nrv_views nrv_core)
