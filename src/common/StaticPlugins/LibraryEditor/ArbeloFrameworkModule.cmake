# The built-in library windows, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/libraryeditor.cpp ${_dir}/libraryeditor.h
  ${_dir}/libraryeditorwindow.cpp ${_dir}/libraryeditorwindow.h
  ${_dir}/libraryeditor_plugin.cpp ${_dir}/libraryeditor_plugin.h)
set_source_files_properties(${_dir}/libraryeditor_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/libraryeditor_plugin.json)
# plugins/builtinplugins.cpp registers the library windows only where they are built.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../../ArbeloFramework/plugins/builtinplugins.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ARBELO_BUILTIN_LIBRARY_EDITOR)
qt_add_resources(ArbeloFramework libraryeditor PREFIX / BASE ${_dir} FILES
  ${_dir}/qml/LibraryEditor/Main.qml
  ${_dir}/qml/LibraryEditor/LeftPanel.qml
  ${_dir}/qml/LibraryEditor/LeftPanel/Header.qml
  ${_dir}/qml/LibraryEditor/LeftPanel/Body.qml
  ${_dir}/qml/LibraryEditor/CenterPanel.qml
  ${_dir}/qml/LibraryEditor/LoadingScreen.qml
  ${_dir}/resources/LibraryEditor/images/logo.png
  ${_dir}/resources/LibraryEditor/images/logo@2x.png)

# The windows with real input, with two test library views compiled in as static plug-ins.
arbeloframework_add_test(arbeloframework_libraryeditor_window_tests XVFB SOURCES
  ${_dir}/tests/libraryeditor_window_test.cpp
  ${_dir}/tests/testlibraryplugins.cpp ${_dir}/tests/testlibraryplugins.h)
if(TARGET arbeloframework_libraryeditor_window_tests)
  set_source_files_properties(${_dir}/tests/testlibraryplugins.cpp PROPERTIES
    COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(arbeloframework_libraryeditor_window_tests PRIVATE
    ${_dir}/tests ${_dir}/../../ArbeloFramework/ui/tests ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
endif()
