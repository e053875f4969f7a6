target_sources(ArbeloFramework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/abstractmodule.cpp ${CMAKE_CURRENT_LIST_DIR}/abstractmodule.h
  ${CMAKE_CURRENT_LIST_DIR}/applicationtimecounters.cpp ${CMAKE_CURRENT_LIST_DIR}/applicationtimecounters.h
  ${CMAKE_CURRENT_LIST_DIR}/arbeloframework.cpp ${CMAKE_CURRENT_LIST_DIR}/arbeloframework.h)

arbeloframework_add_test(arbeloframework_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/framework_test.cpp
  PROGRAMS arbeloframework_http_recorder)
if(TARGET arbeloframework_tests)
  target_include_directories(arbeloframework_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/global/tests)
endif()
