# Libraries of the project with their fuzz targets (their tests are ruvidevi_add_gtest programs).
include_guard(GLOBAL)

# ruvidevi_add_library(<name> [SHARED] SOURCES <files...> [ALIAS <Namespace::name>]
#                      [INCLUDES <dirs...>] [PRIVATE_INCLUDES <dirs...>]
#                      [LIBS <libs...>] [PRIVATE_LIBS <libs...>] [SOVERSION <n>]
#                      [FUZZERS <sources...>] [FUZZ_LIBS <libs...>])
# Adds the library <name> from the listed sources, its symbols hidden unless marked for export.
# Without SHARED it is a static library. With SHARED the sources are compiled once and give the
# shared library <name> (VERSION the project's, SOVERSION <n>, default the project's major
# version) and its static twin <name>_static, which also sees PRIVATE_INCLUDES and links
# PRIVATE_LIBS publicly: white-box tests and fuzz targets link the twin and reach the internals.
# INCLUDES and LIBS are public; ALIAS names the library as other folders should link it.
# FUZZERS: each source <f>.cpp becomes the libFuzzer target <f> (RUVIDEVI_FUZZ builds only) over
# the static library or twin and FUZZ_LIBS; its corpus is fuzz/corpus/<f> beside the sources.
function(ruvidevi_add_library name)
  cmake_parse_arguments(ARG "SHARED" "ALIAS;SOVERSION"
    "SOURCES;INCLUDES;PRIVATE_INCLUDES;LIBS;PRIVATE_LIBS;FUZZERS;FUZZ_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ruvidevi_add_library(${name}): SOURCES is empty")
  endif()
  set(hidden CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_SHARED)
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    target_include_directories(${name}_objects PUBLIC ${ARG_INCLUDES} PRIVATE ${ARG_PRIVATE_INCLUDES})
    target_link_libraries(${name}_objects PUBLIC ${ARG_LIBS} ${ARG_PRIVATE_LIBS})
    set_target_properties(${name}_objects PROPERTIES ${hidden})

    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
    foreach(dir ${ARG_INCLUDES}) # installed targets name their installed headers instead
      target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${dir}>)
    endforeach()
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(NOT ARG_SOVERSION)
      set(ARG_SOVERSION ${PROJECT_VERSION_MAJOR})
    endif()
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${ARG_SOVERSION})

    add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_objects>)
    target_include_directories(${name}_static PUBLIC ${ARG_INCLUDES} ${ARG_PRIVATE_INCLUDES})
    target_link_libraries(${name}_static PUBLIC ${ARG_LIBS} ${ARG_PRIVATE_LIBS})
    set(fuzzed ${name}_static)
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES} PRIVATE ${ARG_PRIVATE_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    set_target_properties(${name} PROPERTIES ${hidden})
    set(fuzzed ${name})
  endif()
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${name})
  endif()
  foreach(source ${ARG_FUZZERS})
    get_filename_component(fuzzer ${source} NAME_WE)
    ruvidevi_add_fuzzer(${fuzzer} SOURCES ${source} LIBS ${fuzzed} ${ARG_FUZZ_LIBS})
  endforeach()
endfunction()
