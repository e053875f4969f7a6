# One test program for the snippets library view: the controller, the drag data, the editor window
# under a private X server (typing, saving on focus loss, export and import through the file
# dialogs, a print to PDF through the print dialog read back with pdftoppm, the print preview, the
# name field), the highlighting of snippet code, and the snippet tool (where scripts may run; on a
# network namespace's loopback device with the library's publication test peer, snippets dragged
# onto a system view). The plug-in is compiled in as a static plug-in, found by the plug-in manager.
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(snippetsplug_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/snippetsplug_test.cpp
          ${_tests}/snippettool_test.cpp ${_framework}/tests/network_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/../snippets_plugin.cpp ${CMAKE_CURRENT_LIST_DIR}/../snippets_plugin.h
          ${CMAKE_CURRENT_LIST_DIR}/../snippettool_plugin.cpp ${CMAKE_CURRENT_LIST_DIR}/../snippettool_plugin.h
  LIBS snippetsplug_core Qt6::Test Ruvidevi::test_support
  PROGRAMS publication_peer
  SERIAL XVFB LABELS plugins TIMEOUT 300)
if(TARGET snippetsplug_tests)
  ruvidevi_qt_setup(snippetsplug_tests)
  target_include_directories(snippetsplug_tests PRIVATE ${_framework}/tests ${_framework}/ui/tests
    ${_framework}/undoredo/tests)
  add_dependencies(snippetsplug_tests snippetsplug)
  target_compile_definitions(snippetsplug_tests PRIVATE SNIPPETSPLUG_FILE="$<TARGET_FILE:snippetsplug>"
    README_PATH="${PROJECT_SOURCE_DIR}/README.md" QT_STATICPLUGIN)
endif()
