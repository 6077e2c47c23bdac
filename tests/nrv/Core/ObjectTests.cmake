# nrv_object_tests: the object model of nrv_core (attributes, object tree,
# compiled definitions and their compiler, application object, events).
include(NrvDefinitions)

lmx_add_test(nrv_object_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CAppDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAttrValueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CColorRampTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CNotifyServerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CObjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CObjectXMLTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSharedAttributeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTimerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CUpdateNotifierTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObjectTestSupport.cpp
  LIBS nrv_core nrvdefc_lib
  LABELS nrv)
target_include_directories(nrv_object_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
nrv_compile_definition(nrv_object_tests
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/data/SharedData.xml" "${CMAKE_CURRENT_LIST_DIR}/data/TestTree.xml"
  NAMES "SharedData.xml" "TestTree.xml"
  TAGS "${CMAKE_CURRENT_LIST_DIR}/data/TestTags.txt")

# The compiler refuses bad sources with a message naming the fault.
foreach(bad
    "BadUnknownTag|line 3: unknown tag 'no:such-tag'"
    "BadUnclosed|:3:.*closes <core:object>"
    "BadTemplate|line 2: <template> needs a non-empty \"type\" attribute"
    "BadDuplicateAttribute|attribute 'a' appears twice")
  string(REPLACE "|" ";" parts "${bad}")
  list(GET parts 0 file)
  list(GET parts 1 expected)
  add_test(NAME nrvdefc_refuses_${file}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:nrvdefc>
            -DTAGS=${CMAKE_CURRENT_LIST_DIR}/data/TestTags.txt
            -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/data/${file}.xml
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${file}.blk
            -DEXPECTED=${expected}
            -P ${CMAKE_CURRENT_LIST_DIR}/ExpectCompileError.cmake)
  set_tests_properties(nrvdefc_refuses_${file} PROPERTIES LABELS nrv)
endforeach()
