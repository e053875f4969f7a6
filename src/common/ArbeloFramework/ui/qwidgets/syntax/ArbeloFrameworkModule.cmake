# The editor's syntax highlighting: XML syntax definitions and JSON themes found by name, and the
# highlighter that applies them; the framework's own definitions (C, ISO C++, C++ and the compiler
# extensions; JavaScript, JavaScript React, TypeScript, TypeScript React, QML, HTML, CoffeeScript;
# Doxygen, comments, SPDX comments, mode lines and alerts, which the others include) and themes
# ("Arbelo Dark", "Arbelo Light", "Printing") under ":/syntax/". The snippet code's definition,
# the editor's default, comes with the snippets plug-in.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE ${_dir}/syntaxhighlighting.cpp ${_dir}/syntaxhighlighting.h)
set(_syntax_definitions alerts c coffee comments cpp doxygen gnu-extensions html isocpp javascript
    javascript-react javascriptdoc modelines qml spdx-comments typescript typescript-react)
list(TRANSFORM _syntax_definitions PREPEND ${_dir}/resources/syntax-addons/)
list(TRANSFORM _syntax_definitions APPEND .xml)
qt_add_resources(ArbeloFramework arbelo_syntax
  PREFIX /syntax
  BASE ${_dir}/resources
  FILES ${_syntax_definitions}
        ${_dir}/resources/themes-addons/arbelo-dark.theme ${_dir}/resources/themes-addons/arbelo-light.theme
        ${_dir}/resources/themes-addons/printing.theme)

arbeloframework_add_test(arbeloframework_syntax_tests SOURCES ${_dir}/tests/syntaxhighlighting_test.cpp)
