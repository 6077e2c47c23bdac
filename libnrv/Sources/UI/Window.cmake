# nrv_window: the editor's windows on the GUI platform: the window classes and
# procedure, the window renderer with its render pass and paint, the window
# shared data with the input state, the input dispatch, placement and
# position memory, the keyboard hook, the window opener and closer, the
# style, the URL opener, the update timers and their groups, the
# interval timer, the file dialog (requests shown in the platform's dialog
# from the UI loop, results as the requester's event), and the framework's error messages in the platform's
# message box.
add_library(nrv_window STATIC
  CErrorMessageBox.cpp
  CFileDialog.cpp
  CInputState.cpp
  CIntervalTimer.cpp
  CKeyboardHook.cpp
  CStyle.cpp
  CSystemClipboard.cpp
  CUpdateTimer.cpp
  CUpdateTimerGroup.cpp
  CURLOpener.cpp
  CWindowClass.cpp
  CWindowCloser.cpp
  CWindowOpener.cpp
  CWindowPlacement.cpp
  CWindowCreatorRows.cpp
  CWindowProc.cpp
  CWindowRenderer.cpp
  CWindowRendererInput.cpp
  CWindowRendererPaint.cpp
  CWindowRendererPlacement.cpp
  CWindowRendererPopups.cpp
  CWindowRendererThread.cpp
  CWindowSharedData.cpp
  CWindowSharedDataInput.cpp)
set_target_properties(nrv_window PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_window PUBLIC nrv_views nrv_render nrv_core platform_gui platform_os)
