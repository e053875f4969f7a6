set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/analytics.cpp ${_dir}/analytics.h
  ${_dir}/arbeloenums.cpp ${_dir}/arbeloenums.h
  ${_dir}/arbelosettings.cpp ${_dir}/arbelosettings.h
  ${_dir}/arbeloutils.cpp ${_dir}/arbeloutils.h
  ${_dir}/arbeloutilscommandline.cpp ${_dir}/arbeloutilspainting.cpp
  ${_dir}/basesearchsortfilterproxymodel.cpp ${_dir}/basesearchsortfilterproxymodel.h
  ${_dir}/crashsignalhandler.cpp ${_dir}/crashsignalhandler.h
  ${_dir}/crashtoken.cpp ${_dir}/crashtoken.h
  ${_dir}/ioenums.cpp ${_dir}/ioenums.h
  ${_dir}/piwiktracker.cpp ${_dir}/piwiktracker.h
  ${_dir}/reservedagentandtoolfamilies.cpp ${_dir}/reservedagentandtoolfamilies.h)

arbeloframework_add_test(arbeloframework_global_tests SOURCES
  ${_dir}/tests/command_line_test.cpp
  ${_dir}/tests/enums_test.cpp
  ${_dir}/tests/painting_test.cpp
  ${_dir}/tests/reserved_identifiers_test.cpp
  ${_dir}/tests/search_proxy_test.cpp
  ${_dir}/tests/settings_test.cpp
  ${_dir}/tests/utils_test.cpp)
