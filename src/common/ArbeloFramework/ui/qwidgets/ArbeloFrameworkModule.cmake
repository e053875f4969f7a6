# The code editor's widgets: the editor (textedit), its highlighter with the brace search and the
# folding rules, its line-number and folding margin, its mini-map, scroll bar and shadows, the find
# and replace bar, and the editor-styled message box, fading feedback and button style sheets.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/arbelomessagebox.cpp ${_dir}/arbelomessagebox.h
  ${_dir}/arbeloqwidgetstylesheets.cpp ${_dir}/arbeloqwidgetstylesheets.h
  ${_dir}/findreplacebar.cpp ${_dir}/findreplacebar.h
  ${_dir}/textedit.cpp ${_dir}/textedit.h
  ${_dir}/texteditlinenumberarea.cpp ${_dir}/texteditlinenumberarea.h
  ${_dir}/texteditminimap.cpp ${_dir}/texteditminimap.h
  ${_dir}/texteditsyntaxhighlighter.cpp ${_dir}/texteditsyntaxhighlighter.h)

# The editor's tests run in a real window, in a private X server with Mesa (the toolkit's
# run_with_xvfb.sh); screenshots and the printed page go to <build>/.../qwidgets-test-output.
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_qwidgets_tests ${ARBELOFRAMEWORK_TEST_MAIN}
    ${_dir}/tests/texteditsyntaxhighlighter_test.cpp ${_dir}/tests/textedit_test.cpp
    ${_dir}/tests/findreplacebar_test.cpp)
  ruvidevi_qt_setup(arbeloframework_qwidgets_tests)
  target_include_directories(arbeloframework_qwidgets_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../tests)
  target_link_libraries(arbeloframework_qwidgets_tests PRIVATE ArbeloFramework Qt6::Test GTest::gtest)
  target_compile_definitions(arbeloframework_qwidgets_tests PRIVATE
    ARBELO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/qwidgets-test-output")
  add_test(NAME arbeloframework_qwidgets_tests
           COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB}
                   $<TARGET_FILE:arbeloframework_qwidgets_tests>)
  set_tests_properties(arbeloframework_qwidgets_tests PROPERTIES TIMEOUT 120 LABELS "arbeloframework;render")
endif()

# Benchmark of the editor and the snippet engine (not a test); see the comment at the top of the
# source.
add_executable(arbeloframework_code_bench ${_dir}/bench/code_bench.cpp)
ruvidevi_qt_setup(arbeloframework_code_bench)
target_link_libraries(arbeloframework_code_bench PRIVATE ArbeloFramework Qt6::Test)
