# The built-in requirement type, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ombrequirement_plugin.cpp ${_dir}/ombrequirement_plugin.h)
