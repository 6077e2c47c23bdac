# nrv_ui_palette: the editor's colour scheme, headless: the dynamic colours
# (named ramps from a tone and three shaping values, with their data
# records and stream form) and the dynamic palette that owns the records,
# finds ramps by name, keeps the per-user cache, carries the editable values
# in its UI parameter and fills the colour editor's list.
add_library(nrv_ui_palette STATIC
  Palette/CDynamicColor.cpp
  Palette/CDynamicColorData.cpp
  Palette/CDynamicPalette.cpp)
set_target_properties(nrv_ui_palette PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_ui_palette PUBLIC nrv_ui_params nrv_core)
