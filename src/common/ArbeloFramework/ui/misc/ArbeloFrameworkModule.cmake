set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/baseqmlsearchsortfilterproxymodel.cpp ${_dir}/baseqmlsearchsortfilterproxymodel.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/iconfontprovider.cpp ${_dir}/iconfontprovider.h)
