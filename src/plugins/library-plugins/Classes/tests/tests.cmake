# One test program for the classes library: the controller, its order, edits and drops against a
# real document and undo stack, the page model and the containers, and the panels in a real window
# under a private X server, with the plug-in file loaded as the editor loads it.
set(_tests ${CMAKE_CURRENT_LIST_DIR})
function(_classesplug_tests_with_snippets)
  if(TARGET snippetsplug)
    add_dependencies(classesplug_tests snippetsplug)
  endif()
endfunction()
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(classesplug_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/classesplug_test.cpp
          ${_tests}/classesplug_window_test.cpp
  LIBS classesplug_core Qt6::Test
  XVFB LABELS plugins TIMEOUT 300)
if(TARGET classesplug_tests)
  ruvidevi_qt_setup(classesplug_tests)
  target_include_directories(classesplug_tests PRIVATE ${_framework}/tests ${_framework}/ui/tests
    ${_framework}/undoredo/tests ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  add_dependencies(classesplug_tests classesplug)
  # The snippets view is hosted beside the classes view in the library window test (it is defined
  # after this folder, so the dependency is added at the end of the configuration).
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _classesplug_tests_with_snippets)
  target_compile_definitions(classesplug_tests PRIVATE CLASSESPLUG_FILE="$<TARGET_FILE:classesplug>")
endif()
