# The observer's value decoders as a library that needs no window (Qt Core and Xml, protobuf and
# CZMQ): the observer plug-in links it, and the fuzz build (which builds no plug-ins) builds it
# alone for its fuzz target.
set(_observer_decoders_dir ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 REQUIRED COMPONENTS Core Xml)
find_package(Protobuf REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(OBSERVER_DECODERS_CZMQ REQUIRED IMPORTED_TARGET libczmq)
add_library(observerdecoders STATIC
  ${_observer_decoders_dir}/valuedecoders.cpp ${_observer_decoders_dir}/valuedecoders.h
  ${_observer_decoders_dir}/protobufwrapper.cpp ${_observer_decoders_dir}/protobufwrapper.h)
set_target_properties(observerdecoders PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(observerdecoders PUBLIC ${_observer_decoders_dir})
target_link_libraries(observerdecoders PUBLIC Qt6::Core Qt6::Xml protobuf::libprotobuf protobuf::libprotoc
  PkgConfig::OBSERVER_DECODERS_CZMQ)
ruvidevi_add_fuzzer(fuzz_observer_decoders SOURCES ${_observer_decoders_dir}/fuzz/fuzz_observer_decoders.cpp
  LIBS observerdecoders CORPUS ${_observer_decoders_dir}/fuzz/corpus/fuzz_observer_decoders)
