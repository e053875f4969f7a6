target_sources(ArbeloFramework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/abstractmodule.h
  ${CMAKE_CURRENT_LIST_DIR}/applicationtimecounters.cpp ${CMAKE_CURRENT_LIST_DIR}/applicationtimecounters.h
  ${CMAKE_CURRENT_LIST_DIR}/arbeloframework.cpp ${CMAKE_CURRENT_LIST_DIR}/arbeloframework.h)
