set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/arbeloclassplugin.h
  ${_dir}/pluginmanager.cpp ${_dir}/pluginmanager.h)
