# nrv_ui_presets: the preset manager ("ui:preset-manager": bank and preset
# lists over the shared "alst" bank store, capture and activation through the
# interface client, ".cpf" and ".cbf" files through the file dialog) and the
# file dialog's request record.
add_library(nrv_ui_presets STATIC
  Presets/CPresetManager.cpp
  Presets/CPresetManagerCommands.cpp
  Presets/CPresetManagerFiles.cpp)
set_target_properties(nrv_ui_presets PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_presets PUBLIC nrv_window nrv_text_view nrv_controls nrv_ui_params nrv_views nrv_core)
