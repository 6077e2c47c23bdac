# The object model of nrv_core: object tree and attributes, compiled
# definitions, the application object, events and the notify server.
target_sources(nrv_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CAppData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAttrValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CColorRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDataSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDiscMask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CIdleWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CNotifyServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObjectAttributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObjectEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObjectLookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObjectRefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObjectXML.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSharedAttribute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CStdEventBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTemplateDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CUpdateNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CXMLStringPool.cpp)
# Threads, message queues and timers of the framework's objects.
target_link_libraries(nrv_core PUBLIC platform_os)
