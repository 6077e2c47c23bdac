# nrv_ui_params: the editor's side of the audio parameters, headless: the
# parameter bridge (one audio parameter mirrored through the interface
# client), the UI parameters with their value access, edit brackets and
# deferred updates, the update-handler interface of their parents (direct and
# slot modes; a view handler is disabled while its parameters are missing)
# and the undo group of multi-parameter edits; the min/max range object, the
# parameter group selector, the UI-parameter converter, the manual value
# list and the audio value list with its routing labels, the dynamic-list interface with its object base, the value-list
# adapter, the version-history list and the preset list; the state switch
# (attribute values and objects chosen by parameter values), the plug-in
# control (A/B, copy, reset and the user's default preset), the control
# array (a row of controls built per object from a run-time template), and
# the visual-data exchange.
add_library(nrv_ui_params STATIC
  Params/CControlArray.cpp
  Params/CDynList.cpp
  Params/CDynListObject.cpp
  Params/CDynListPresets.cpp
  Params/CDynListValueList.cpp
  Params/CDynListWhatsNew.cpp
  Params/CMinMax.cpp
  Params/CParamBridge.cpp
  Params/CParamGroupSelector.cpp
  Params/CPluginControl.cpp
  Params/CStateSwitch.cpp
  Params/CUIParam.cpp
  Params/CUIParamUndoGroup.cpp
  Params/CUIParamConverter.cpp
  Params/CUIParamUpdateHandler.cpp
  Params/CValueList.cpp
  Params/CValueListAudio.cpp
  Params/RoutingLabels.cpp
  Params/CVizExchange.cpp)
set_target_properties(nrv_ui_params PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_params PUBLIC nrv_views nrv_audio nrv_core)
