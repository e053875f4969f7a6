set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/logstream/log.cpp ${_dir}/logstream/log.h
  ${_dir}/logstream/logstream.cpp ${_dir}/logstream/logstream.h)

# The streams, and the log windows with real input: a private X server with Mesa's OpenGL.
arbeloframework_add_test(arbeloframework_logstream_tests SERIAL XVFB SOURCES
  ${_dir}/tests/logstream_test.cpp ${_dir}/tests/window/logwindows_test.cpp)
if(TARGET arbeloframework_logstream_tests)
  target_link_libraries(arbeloframework_logstream_tests PRIVATE Ruvidevi::test_support)
  target_include_directories(arbeloframework_logstream_tests PRIVATE ${_dir}/../ui/tests)
endif()

# Log windows: the manager, the window and its root item, the level filter, the logs' module and
# their QML (resource bundle "logs" under "/qml/").
target_sources(ArbeloFramework PRIVATE
  ${_dir}/logsmodule.cpp ${_dir}/logsmodule.h
  ${_dir}/logstreamwindow.cpp ${_dir}/logstreamwindow.h)
qt_add_resources(ArbeloFramework logs PREFIX /qml BASE ${_dir}/qml FILES
  ${_dir}/qml/LogStreamWindowContent.qml
  ${_dir}/qml/RuvideviArbelo/LogsView.qml
  ${_dir}/qml/RuvideviArbelo/LogItem.qml
  ${_dir}/qml/RuvideviArbelo/DropDownSelectLogTypes.qml)
