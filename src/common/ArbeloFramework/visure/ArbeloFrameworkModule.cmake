set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE ${_dir}/visure.cpp ${_dir}/visure.h)
