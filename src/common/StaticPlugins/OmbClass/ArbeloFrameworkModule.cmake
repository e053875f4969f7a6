# The built-in class type, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ombclass.cpp ${_dir}/ombclass.h
  ${_dir}/ombclass_plugin.cpp ${_dir}/ombclass_plugin.h)
