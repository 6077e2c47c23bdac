# nrv_ui_ruler: the rulers beside the equalizer's surface: the step list
# and hairline-length readers, and the scale that turns a value range into
# hairlines and labels (stepped, evenly divided and titles layouts), and the
# ruler view ("ui:ruler") with its layout pass and hairlines.
add_library(nrv_ui_ruler STATIC
  Ruler/CRuler.cpp
  Ruler/CRulerLayout.cpp
  Ruler/CRulerScale.cpp
  Ruler/CRulerScaleEven.cpp
  Ruler/CRulerScaleStepped.cpp
  Ruler/CRulerStep.cpp)
set_target_properties(nrv_ui_ruler PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_ruler PUBLIC nrv_ui_params nrv_views nrv_core)
