set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/baseqmlsearchsortfilterproxymodel.cpp ${_dir}/baseqmlsearchsortfilterproxymodel.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/iconfontprovider.cpp ${_dir}/iconfontprovider.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/applicationfonts.cpp ${_dir}/applicationfonts.h)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/dynamicapplicationwindow.cpp ${_dir}/dynamicapplicationwindow.h
  ${_dir}/arbeloapplicationwindow.cpp ${_dir}/arbeloapplicationwindow.h
  ${_dir}/arbeloquickview.cpp ${_dir}/arbeloquickview.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/qmlsortfiltermodels.cpp ${_dir}/qmlsortfiltermodels.h)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/uisettings.cpp ${_dir}/uisettings.h
  ${_dir}/fontstyleslistmodel.cpp ${_dir}/fontstyleslistmodel.h
  ${_dir}/filedialogsystem.cpp ${_dir}/filedialogsystem.h)
