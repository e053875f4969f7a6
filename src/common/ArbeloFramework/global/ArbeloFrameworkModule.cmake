set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/agentsecrets.cpp ${_dir}/agentsecrets.h
  ${_dir}/analytics.cpp ${_dir}/analytics.h
  ${_dir}/arbeloenums.cpp ${_dir}/arbeloenums.h
  ${_dir}/arbelosettings.cpp ${_dir}/arbelosettings.h
  ${_dir}/arbeloutils.cpp ${_dir}/arbeloutils.h
  ${_dir}/arbeloutilscommandline.cpp ${_dir}/arbeloutilspainting.cpp
  ${_dir}/basesearchsortfilterproxymodel.cpp ${_dir}/basesearchsortfilterproxymodel.h
  ${_dir}/crashsignalhandler.cpp ${_dir}/crashsignalhandler.h
  ${_dir}/crashtoken.cpp ${_dir}/crashtoken.h ${_dir}/signalsafe.h
  ${_dir}/host.cpp ${_dir}/host.h
  ${_dir}/networkconfiguration.cpp ${_dir}/networkconfiguration.h
  ${_dir}/outsideresources.cpp ${_dir}/outsideresources.h
  ${_dir}/ruvideviinterface.cpp ${_dir}/ruvideviinterface.h ${_dir}/ruvideviinterface_titles.h
  ${_dir}/ruvideviinterface_intake.cpp ${_dir}/ruvideviinterface_observation.cpp
  ${_dir}/ruvideviinterface_requests.cpp
  ${_dir}/ioenums.cpp ${_dir}/ioenums.h
  ${_dir}/piwiktracker.cpp ${_dir}/piwiktracker.h
  ${_dir}/reservedagentandtoolfamilies.cpp ${_dir}/reservedagentandtoolfamilies.h
  ${_dir}/windowgraphics.cpp ${_dir}/windowgraphics.h)

arbeloframework_add_test(arbeloframework_global_tests SOURCES
  ${_dir}/tests/command_line_test.cpp
  ${_dir}/tests/enums_test.cpp
  ${_dir}/tests/host_test.cpp
  ${_dir}/tests/painting_test.cpp
  ${_dir}/tests/reserved_identifiers_test.cpp
  ${_dir}/tests/search_proxy_test.cpp
  ${_dir}/tests/settings_test.cpp
  ${_dir}/tests/utils_test.cpp)

# Programs that the tests start: a process with the crash handling, and a recording HTTP server.
if(TARGET arbeloframework_global_tests)
  add_executable(arbeloframework_crash_child ${_dir}/tests/crash_child.cpp)
  target_link_libraries(arbeloframework_crash_child PRIVATE ArbeloFramework)
  add_executable(arbeloframework_http_recorder ${_dir}/tests/http_recorder.cpp)
  target_link_libraries(arbeloframework_http_recorder PRIVATE Qt6::Network)
  arbeloframework_add_test(arbeloframework_crash_tests SERIAL
    SOURCES ${_dir}/tests/crash_marker_test.cpp PROGRAMS arbeloframework_crash_child)
  arbeloframework_add_test(arbeloframework_analytics_tests
    SOURCES ${_dir}/tests/analytics_test.cpp ${_dir}/tests/httprecorder.h
    PROGRAMS arbeloframework_http_recorder)
  arbeloframework_add_test(arbeloframework_outside_resources_tests
    SOURCES ${_dir}/tests/outsideresources_test.cpp ${_dir}/tests/httprecorder.h
    PROGRAMS arbeloframework_http_recorder)
endif()

# The editor's agent against agent processes of the library's test peers, on the loopback device
# of a network namespace of the test's own.
if(TARGET commands_peer)
  # A peer that whispers one message to the editor's agent (a "STOP_PEER", an unknown title).
  add_executable(arbeloframework_test_whisper_peer ${_dir}/tests/whisper_peer.cpp)
  target_link_libraries(arbeloframework_test_whisper_peer PRIVATE ruvidevi PkgConfig::CZMQ)
  arbeloframework_add_test(arbeloframework_network_tests SERIAL
    SOURCES ${_dir}/tests/ruvideviinterface_network_test.cpp ${_dir}/../tests/network_test_support.h
    PROGRAMS commands_peer arbeloframework_test_whisper_peer)
  arbeloframework_add_test(arbeloframework_network_device_tests SERIAL
    SOURCES ${_dir}/tests/network_device_test.cpp ${_dir}/../tests/network_test_support.h
    PROGRAMS commands_peer)
  foreach(test arbeloframework_network_tests arbeloframework_network_device_tests)
    if(TARGET ${test})
      target_link_libraries(${test} PRIVATE Ruvidevi::test_support)
    endif()
  endforeach()
endif()
