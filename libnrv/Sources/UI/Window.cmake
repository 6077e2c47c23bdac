# nrv_window: the editor's windows on the GUI platform: the window classes and
# procedure, the window renderer with its render pass and paint, the window
# shared data, the update timers and their groups, the interval timer, and
# the framework's error messages in the platform's message box.
add_library(nrv_window STATIC
  CErrorMessageBox.cpp
  CIntervalTimer.cpp
  CUpdateTimer.cpp
  CUpdateTimerGroup.cpp
  CWindowClass.cpp
  CWindowCreatorRows.cpp
  CWindowProc.cpp
  CWindowRenderer.cpp
  CWindowRendererPaint.cpp
  CWindowRendererThread.cpp
  CWindowSharedData.cpp)
set_target_properties(nrv_window PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_window PUBLIC nrv_views nrv_render nrv_core platform_gui platform_os)
