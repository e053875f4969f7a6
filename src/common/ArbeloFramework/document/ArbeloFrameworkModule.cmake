target_sources(ArbeloFramework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/documentmodule.cpp ${CMAKE_CURRENT_LIST_DIR}/documentmodule.h)
