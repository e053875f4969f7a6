set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/logstream/log.cpp ${_dir}/logstream/log.h
  ${_dir}/logstream/logstream.cpp ${_dir}/logstream/logstream.h)

arbeloframework_add_test(arbeloframework_logstream_tests SERIAL SOURCES
  ${_dir}/tests/logstream_test.cpp)
if(TARGET arbeloframework_logstream_tests)
  target_link_libraries(arbeloframework_logstream_tests PRIVATE Ruvidevi::test_support)
endif()
