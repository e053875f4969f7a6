# One test program for the snippets library view: the controller, the drag data, the editor window
# under a private X server (typing, saving on focus loss, export and import through the file
# dialogs, a print to PDF read back with pdftoppm), and the highlighting of snippet code. Snippet
# tool instances come from the framework's test snippet tool.
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(snippetsplug_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/snippetsplug_test.cpp
  LIBS snippetsplug_core Qt6::Test
  SERIAL XVFB LABELS plugins TIMEOUT 300)
if(TARGET snippetsplug_tests)
  ruvidevi_qt_setup(snippetsplug_tests)
  target_include_directories(snippetsplug_tests PRIVATE ${_framework}/tests ${_framework}/ui/tests
    ${_framework}/undoredo/tests)
  add_dependencies(snippetsplug_tests snippetsplug)
  target_compile_definitions(snippetsplug_tests PRIVATE SNIPPETSPLUG_FILE="$<TARGET_FILE:snippetsplug>"
    ARBELO_TEST_SNIPPET_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins/snippets")
  if(TARGET arbelotest_snippettool)
    add_dependencies(snippetsplug_tests arbelotest_snippettool)
  endif()
endif()
