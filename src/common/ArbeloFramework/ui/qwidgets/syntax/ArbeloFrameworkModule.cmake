# The editor's syntax highlighting: XML syntax definitions and JSON themes found by name, and the
# highlighter that applies them; the framework's own definitions (JavaScript with its includes)
# (and the snippet code's, which is JavaScript) and themes ("Arbelo Dark", "Arbelo Light", "Printing") under ":/syntax/".
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE ${_dir}/syntaxhighlighting.cpp ${_dir}/syntaxhighlighting.h)
qt_add_resources(ArbeloFramework arbelo_syntax
  PREFIX /syntax
  BASE ${_dir}/resources
  FILES ${_dir}/resources/syntax-addons/javascript.xml ${_dir}/resources/syntax-addons/javascriptdoc.xml
        ${_dir}/resources/syntax-addons/alerts.xml ${_dir}/resources/syntax-addons/snippet.xml
        ${_dir}/resources/themes-addons/arbelo-dark.theme ${_dir}/resources/themes-addons/arbelo-light.theme
        ${_dir}/resources/themes-addons/printing.theme)

arbeloframework_add_test(arbeloframework_syntax_tests SOURCES ${_dir}/tests/syntaxhighlighting_test.cpp)
