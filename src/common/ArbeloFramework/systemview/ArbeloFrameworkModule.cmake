# The system view workspace's manager (what the document needs of it so far).
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/systemviewmanager.cpp ${_dir}/systemviewmanager.h)
