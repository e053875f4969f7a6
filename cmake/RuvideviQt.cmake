# Qt targets: the set-up every Qt target shares, the editor and its plug-ins.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(RuvideviPrograms)

# The editor and its plug-ins: see the layout in RuvideviPrograms.cmake. The plug-ins go below
# the editor's folder, where the editor looks for them: "<editor folder>/PlugIns/ruvidevi".
set(RUVIDEVI_EDITOR_OUTPUT_DIR ${RUVIDEVI_RUNTIME_OUTPUT_DIR})
set(RUVIDEVI_EDITOR_INSTALL_DIR ${RUVIDEVI_INSTALL_PRIVATE_DIR}/bin)
set(RUVIDEVI_PLUGIN_SUBDIR PlugIns/ruvidevi)

# ruvidevi_qt_setup(<target>)
# What every Qt target of the project gets: moc run by CMake (AUTOMOC), and unity builds
# (RUVIDEVI_UNITY, on by default): the target's sources are compiled 16 to a translation unit
# (RUVIDEVI_UNITY_BATCH_SIZE). Measured on the toolkit and its tests (28 sources, cold, two jobs,
# no compiler cache), 8 to a unit took 2.5 times less compile time than one source per unit; 16
# to a unit takes a fifth less than 8 on the framework's sources (the Qt and library headers are
# parsed, and their inline code compiled, half as often). With gcc and clang the Qt headers are
# also precompiled, once for all the targets compiled with the same optimisation and sanitizer
# options (RUVIDEVI_PCH, below).
# Sources of one batch share one unit: names at file scope, in an anonymous namespace included,
# must differ between the sources of a target (GCC's warning about test fixtures in anonymous
# namespaces, which unity builds cause, is off; see RuvideviHelpers.cmake).
# A source that cannot share its unit gets set_source_files_properties(<file> PROPERTIES
# SKIP_UNITY_BUILD_INCLUSION ON).
# With RUVIDEVI_QUICK_BUILD the target is compiled with gcc's -Og or clang's -O0, unless it is a
# test program already compiled without optimisation (or a fuzz build's, all -O0 already).
function(ruvidevi_qt_setup target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  ruvidevi_unity_setup(${target})
  if(RUVIDEVI_QUICK_BUILD AND NOT RUVIDEVI_FUZZ)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options OR NOT "-O0" IN_LIST options)
      if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -O0)
      else()
        target_compile_options(${target} PRIVATE -Og)
      endif()
    endif()
  endif()
endfunction()

# ruvidevi_unity_setup(<target>): the unity build of ruvidevi_qt_setup alone (RUVIDEVI_UNITY).
# A target that AUTOMOC already handles also gets its moc output compiled inside a unity batch
# (_ruvidevi_unity_mocs).
function(ruvidevi_unity_setup target)
  if(RUVIDEVI_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RUVIDEVI_UNITY_BATCH_SIZE})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      _ruvidevi_unity_mocs(${target})
    endif()
  endif()
endfunction()

# _ruvidevi_unity_mocs(<target>): AUTOMOC gathers the moc output of a target's headers in one
# file, <target>_autogen/mocs_compilation.cpp, compiled on its own: one more translation unit
# that parses the Qt headers and the target's headers again (a tenth of the whole build's compile
# time, one such unit per Qt target). Instead that file is included by a source of the target's
# own, <target>_mocs.cpp, which the unity build compiles in a batch beside the target's sources.
function(_ruvidevi_unity_mocs target)
  get_target_property(done ${target} RUVIDEVI_UNITY_MOCS)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES RUVIDEVI_UNITY_MOCS ON)
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen_dir ${binary_dir}/${target}_autogen)
  endif()
  set(mocs ${autogen_dir}/mocs_compilation.cpp)
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(wrapper ${binary_dir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "// The moc output of the target's headers (see RuvideviQt.cmake).\n#include \"${mocs}\"\n")
  set_source_files_properties(${wrapper} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${wrapper})
endfunction()

# Escapes <text> as the contents of a JSON string.
function(_ruvidevi_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# ruvidevi_add_editor_plugin(<name> SOURCES <files...>
#                            [METADATA <file.json>
#                             | NAME <text> VERSION <text> DESCRIPTION <text> COPYRIGHT <text>]
#                            [SUBDIR <folder>] [LIBS <libs...>] [NO_INSTALL])
# Adds the editor plug-in <name>: a Qt plug-in (a loadable module, lib<name>.so) built from the
# listed sources, linking the editor framework (ArbeloFramework::ArbeloFramework, or the target
# ArbeloFramework) and then LIBS. It is built into "<build>/bin/PlugIns/ruvidevi[/SUBDIR]" and
# installed into "<prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR>/bin/PlugIns/ruvidevi[/SUBDIR]" unless
# NO_INSTALL is given (then it is also left out of the global property RUVIDEVI_SHIPPED_EDITOR_PLUGINS,
# the names of the shipped plug-ins).
# The plug-in's own metadata is the JSON file METADATA, or, without it, a file <name>.json
# written from NAME (default <name>), VERSION (default "0.0.0"), DESCRIPTION and COPYRIGHT
# (default empty). Either way the plug-in class names it by its file name alone:
#   Q_PLUGIN_METADATA(IID "..." FILE "<name>.json")
function(ruvidevi_add_editor_plugin name)
  cmake_parse_arguments(ARG "NO_INSTALL" "METADATA;NAME;VERSION;DESCRIPTION;COPYRIGHT;SUBDIR"
                        "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ruvidevi_add_editor_plugin(${name}): SOURCES is empty")
  endif()
  _ruvidevi_first_target(framework "ruvidevi_add_editor_plugin(${name})"
                         ArbeloFramework::ArbeloFramework ArbeloFramework)

  if(ARG_METADATA)
    get_filename_component(metadata ${ARG_METADATA} ABSOLUTE)
    if(NOT EXISTS ${metadata})
      message(FATAL_ERROR "ruvidevi_add_editor_plugin(${name}): ${ARG_METADATA} does not exist")
    endif()
  else()
    if(NOT DEFINED ARG_NAME)
      set(ARG_NAME ${name})
    endif()
    if(NOT DEFINED ARG_VERSION)
      set(ARG_VERSION 0.0.0)
    endif()
    set(json "{}")
    foreach(key name version description copyright)
      string(TOUPPER ${key} KEY)
      _ruvidevi_json_string(value "${ARG_${KEY}}")
      string(JSON json SET "${json}" ${key} "${value}")
    endforeach()
    set(metadata ${CMAKE_CURRENT_BINARY_DIR}/${name}_metadata/${name}.json)
    file(CONFIGURE OUTPUT ${metadata} CONTENT "${json}\n")
  endif()
  get_filename_component(metadata_dir ${metadata} DIRECTORY)

  add_library(${name} MODULE ${ARG_SOURCES} ${metadata})
  ruvidevi_qt_setup(${name})
  # moc looks for the metadata file beside the header and then on the include path.
  target_include_directories(${name} PRIVATE ${metadata_dir})
  target_link_libraries(${name} PRIVATE ${framework} ${ARG_LIBS})
  set(dir ${RUVIDEVI_PLUGIN_SUBDIR})
  if(ARG_SUBDIR)
    string(APPEND dir /${ARG_SUBDIR})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${RUVIDEVI_EDITOR_OUTPUT_DIR}/${dir})
  if(NOT ARG_NO_INSTALL)
    ruvidevi_install_rpath(${name} ${RUVIDEVI_EDITOR_INSTALL_DIR}/${dir})
    install(TARGETS ${name} LIBRARY DESTINATION ${RUVIDEVI_EDITOR_INSTALL_DIR}/${dir})
    # The plug-ins shipped with the editor (the editor's target "arbelo_suite" builds them).
    set_property(GLOBAL APPEND PROPERTY RUVIDEVI_SHIPPED_EDITOR_PLUGINS ${name})
  endif()
endfunction()

# ruvidevi_add_editor(<name> SOURCES <files...> [LIBS <libs...>])
# Adds the editor program <name> (a Qt program): built as <build>/bin/<name>, beside its plug-in
# folder, and installed into <prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR>/bin with the link
# <prefix>/bin/<name> to it (the editor finds its plug-ins and the agents from its real folder).
function(ruvidevi_add_editor name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ruvidevi_qt_setup(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUVIDEVI_EDITOR_OUTPUT_DIR})
  ruvidevi_install_rpath(${name} ${RUVIDEVI_EDITOR_INSTALL_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${RUVIDEVI_EDITOR_INSTALL_DIR})
  ruvidevi_install_link(${CMAKE_INSTALL_BINDIR}/${name} ${RUVIDEVI_EDITOR_INSTALL_DIR}/${name})
endfunction()

# Precompiled headers (RUVIDEVI_PCH, on by default with gcc and clang). The Qt targets' header
# holds the Qt Quick, Qml, Gui and Core headers and the standard library's that most of the Qt code
# includes, parsed once per kind of compile instead of once per translation unit (about 3.5 s of
# each unit's compile time, and most Qt units are small: the sources that cannot share a unity
# batch, the moc and QML registration units, and the programs' one or two batches). Measured on a
# cold quick build (six cores, no compiler cache, beside the same build without them): 2,178
# processor seconds instead of 2,469, 405 s instead of 455. One precompiled header per target
# instead would cost about 12 s a target, more than most of them gain. Every Qt target that links
# Qt Quick reuses one precompiled header made for its optimisation and sanitizer options, its own
# and those its libraries pass on (-O0, -Og or the build type's; in the fuzz build the sanitizers
# or their -fno-sanitize=...: GCC takes a precompiled header only where the macros it saw,
# __OPTIMIZE__ among them, are defined as they were, and clang refuses one made with other
# options); the test programs' adds GoogleTest's header. The GoogleTest programs that link no Qt
# (the library's and the agents' tests) reuse one of GoogleTest's and the standard library's
# headers (RUVIDEVI_PCH_TEST_HEADERS), made for their options too. The Qt targets that link a
# library of the project which names headers for them (ruvidevi_precompile_for_users: the
# framework, whose headers took about half of a plug-in's compile) get those too, unless they
# define a macro those headers read, or are test programs. DEVELOPMENT.md gives what each saves. The hosts are named
# ruvidevi_pch_<optimisation> (O0, Og or default for the build type's), then the sanitizer options
# if any, then the library if any, then _tests (Qt and GoogleTest) or _gtest (GoogleTest without
# Qt); a host is made only for two targets or more (for one it would cost what it saves).
# ruvidevi_precompile_headers(), called once every target is defined, sets them up. (Every Qt
# target is position-independent as its host is: Qt's targets add -fPIC after CMake's -fPIE, and
# clang refuses a header made with another choice; the GoogleTest programs without Qt, and their
# host, are compiled with -fPIE.) With clang, whose precompiled headers also hold the templates
# they instantiate, a cold quick build took 1,409 processor seconds instead of 1,930 (five cores,
# no compiler cache).
# A target with the property RUVIDEVI_NO_PCH gets none.
# The compiler cache (ccache) caches a precompiled header, and the compiles that use it, only when
# told to trust the macros the header saw and to ignore __TIME__, __DATE__ and __TIMESTAMP__
# (sloppiness pch_defines,time_macros, which replaces for these compiles any sloppiness of the
# user's ccache configuration): the targets with a precompiled header compile through ccache with
# that sloppiness. A target whose sources use those macros must therefore be given
# RUVIDEVI_NO_PCH (the cache would keep the stamp of its first compile); nothing finds them.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(_ruvidevi_pch_compiler ON)
else()
  set(_ruvidevi_pch_compiler OFF)
endif()
option(RUVIDEVI_PCH "Precompiled Qt and GoogleTest headers (gcc, clang)" ${_ruvidevi_pch_compiler})
set(RUVIDEVI_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
  <QtCore/QSet> <QtCore/QVariant> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QDir>
  <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QJsonObject> <QtCore/QJsonArray>
  <QtCore/QJsonDocument> <QtCore/QRegularExpression> <QtCore/QCoreApplication> <QtCore/QtDebug>
  <QtGui/QGuiApplication> <QtGui/QPainter> <QtQml/QQmlEngine> <QtQml/QQmlComponent>
  <QtQml/QJSEngine> <QtQuick/QQuickItem> <QtQuick/QQuickWindow>
  <algorithm> <functional> <memory> <string> <vector>)
# What the GoogleTest programs without Qt include most.
set(RUVIDEVI_PCH_TEST_HEADERS
  <gtest/gtest.h> <algorithm> <atomic> <chrono> <filesystem> <fstream> <functional> <map>
  <memory> <mutex> <regex> <set> <sstream> <string> <thread> <vector>)

# _ruvidevi_links(<target> <what> <out>): whether <what> (Quick: Qt Quick; Qt: any Qt module; or
# a library of the project, by name) reaches <target> with its definitions and include folders:
# <target> links it itself, or a library of the project that passes it on to what links it
# (_ruvidevi_passes).
function(_ruvidevi_links target what out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  _ruvidevi_among(result ${what} "${libs}")
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _ruvidevi_passes(<target> <what> <out>): whether <target> passes <what> on to what links it (its
# INTERFACE_LINK_LIBRARIES, followed through the project's libraries). A library met again while it
# is being looked at (a cycle) counts as not passing it on.
function(_ruvidevi_passes target what out)
  set(property RUVIDEVI_PASSES_${what})
  get_target_property(known ${target} ${property})
  if(NOT known STREQUAL "known-NOTFOUND")
    set(${out} ${known} PARENT_SCOPE)
    return()
  endif()
  set_target_properties(${target} PROPERTIES ${property} OFF)
  get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  _ruvidevi_among(result ${what} "${libs}")
  set_target_properties(${target} PROPERTIES ${property} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _ruvidevi_among(<out> <what> <libs>): whether the linked <libs> bring <what>'s definitions
# (entries linked only, $<LINK_ONLY:...>, bring none).
function(_ruvidevi_among out what libs)
  if(what STREQUAL "Quick")
    set(pattern "^Qt6?::Quick$")
  elseif(what STREQUAL "Qt")
    set(pattern "^Qt6?::")
  else()
    set(pattern "")
  endif()
  set(result OFF)
  foreach(lib IN LISTS libs)
    if(pattern AND lib MATCHES "${pattern}")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  _ruvidevi_project_libraries(libs "${libs}")
  foreach(lib IN LISTS libs)
    if(lib STREQUAL what)
      set(result ON)
      break()
    endif()
    _ruvidevi_passes(${lib} ${what} passes)
    if(passes)
      set(result ON)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _ruvidevi_project_libraries(<out> <libs>): the libraries of the project among the linked <libs>,
# aliases resolved (not the imported ones, nor entries in generator expressions).
function(_ruvidevi_project_libraries out libs)
  set(result)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^\\$<" OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    get_target_property(imported ${lib} IMPORTED)
    if(aliased)
      list(APPEND result ${aliased})
    elseif(NOT imported)
      list(APPEND result ${lib})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _ruvidevi_passed_options(<out> <libs>): the compile options that the project's libraries among
# the linked <libs> pass on to what links them (their INTERFACE_COMPILE_OPTIONS, and those of the
# libraries they pass on in turn). Imported libraries are not followed: of Qt's options, -fPIC is
# every Qt target's.
function(_ruvidevi_passed_options out libs)
  set(result)
  _ruvidevi_project_libraries(libs "${libs}")
  foreach(lib IN LISTS libs)
    get_target_property(known ${lib} RUVIDEVI_PASSED_OPTIONS)
    if(known STREQUAL "known-NOTFOUND")
      # A library met again while it is being looked at (a cycle) passes nothing more.
      set_target_properties(${lib} PROPERTIES RUVIDEVI_PASSED_OPTIONS "")
      get_target_property(known ${lib} INTERFACE_COMPILE_OPTIONS)
      if(NOT known)
        set(known)
      endif()
      get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
      if(passed)
        _ruvidevi_passed_options(passed "${passed}")
        list(APPEND known ${passed})
      endif()
      set_target_properties(${lib} PROPERTIES RUVIDEVI_PASSED_OPTIONS "${known}")
    endif()
    list(APPEND result ${known})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ruvidevi_precompile_for_users(<library> HEADERS <headers...> [MACROS <macros...>]): the Qt targets
# that link the project's <library> (themselves or through another library), test programs apart,
# get its <headers> (absolute paths) precompiled beside the Qt headers, in hosts of their own
# (ruvidevi_pch_..._<library>). A target that defines one of <macros> (the macros those
# headers read that a target may define, such as QT_STATICPLUGIN for Qt's plug-in macros), itself
# or on one of its sources, gets the Qt headers only: the precompiled header would keep the meaning
# they had without the macro (clang takes it without a word, gcc refuses it).
function(ruvidevi_precompile_for_users library)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;MACROS")
  set_property(GLOBAL APPEND PROPERTY _RUVIDEVI_PCH_LIBRARIES ${library})
  set_target_properties(${library} PROPERTIES RUVIDEVI_PCH_USER_HEADERS "${arg_HEADERS}"
                                              RUVIDEVI_PCH_USER_MACROS "${arg_MACROS}")
endfunction()

# _ruvidevi_defines_any(<target> <out> <macros...>): whether <target> defines one of <macros>, in
# its own definitions or in those of one of its sources.
function(_ruvidevi_defines_any target out)
  set(result OFF)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    set(definitions)
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    get_source_file_property(source_definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    if(source_definitions)
      list(APPEND definitions ${source_definitions})
    endif()
  endforeach()
  foreach(definition IN LISTS definitions)
    string(REGEX REPLACE "=.*" "" name "${definition}")
    if(name IN_LIST ARGN)
      set(result ON)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _ruvidevi_make_pch_host(<host> <kind> <options...>): the target <host> that holds the precompiled
# header of <kind> (qt: the Qt headers, and those of the library _RUVIDEVI_PCH_LIBRARY_<host> if
# set; qt_tests: with GoogleTest's; gtest: GoogleTest's and the standard library's, without Qt),
# compiled with <options> after the top folder's.
function(_ruvidevi_make_pch_host host kind)
  set(source ${CMAKE_BINARY_DIR}/precompiled/${host}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds precompiled headers (see RuvideviQt.cmake).\n")
  add_library(${host} OBJECT ${source})
  if(kind STREQUAL "gtest")
    set(headers ${RUVIDEVI_PCH_TEST_HEADERS})
    target_link_libraries(${host} PRIVATE GTest::gtest)
    # As the programs that use it, which are not libraries.
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${host} PRIVATE -fPIE)
  else()
    # The hosts are made in the top folder, which needs Qt's targets of its own.
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Qml Quick)
    set(headers ${RUVIDEVI_PCH_HEADERS})
    target_link_libraries(${host} PRIVATE Qt6::Quick Qt6::Qml Qt6::Gui Qt6::Core)
    if(kind STREQUAL "qt_tests")
      target_link_libraries(${host} PRIVATE GTest::gtest)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    get_property(library GLOBAL PROPERTY _RUVIDEVI_PCH_LIBRARY_${host})
    if(library)
      target_link_libraries(${host} PRIVATE ${library})
      get_target_property(library_headers ${library} RUVIDEVI_PCH_USER_HEADERS)
      list(APPEND headers ${library_headers})
    endif()
  endif()
  if(ARGN)
    target_compile_options(${host} PRIVATE ${ARGN})
  endif()
  # clang writes the headers' times into the precompiled header, and ccache then caches none of
  # the compiles that use it in another build folder (the headers' copy there is new).
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${host} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
  # Its header is built for the targets that use it (their compiles depend on it), not on its own.
  set_target_properties(${host} PROPERTIES CXX_COMPILER_LAUNCHER "${RUVIDEVI_PCH_LAUNCHER}"
                                           EXCLUDE_FROM_ALL ON)
endfunction()

# _ruvidevi_pch_users(<folder>): every target of <folder> and the folders below that compiles C++
# only and is a Qt target (AUTOMOC) linking Qt Quick (and perhaps a library whose headers its users
# precompile), or a GoogleTest program linking no Qt, joins the users of the host of its kind and
# options (global properties _RUVIDEVI_PCH_HOSTS, the hosts' names; _RUVIDEVI_PCH_USERS_<host>,
# their users; _RUVIDEVI_PCH_SPEC_<host>, kind and options; _RUVIDEVI_PCH_LIBRARY_<host>, the
# library).
function(_ruvidevi_pch_users dir)
  get_property(top_options DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  get_property(pch_libraries GLOBAL PROPERTY _RUVIDEVI_PCH_LIBRARIES)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(pch ${target} PRECOMPILE_HEADERS)
    get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(none ${target} RUVIDEVI_NO_PCH)
    if(pch OR reuse OR none)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(c_sources)
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(libs ${target} LINK_LIBRARIES)
    set(tests OFF)
    if(libs AND ("GTest::gtest" IN_LIST libs OR "GTest::gtest_main" IN_LIST libs))
      set(tests ON)
    endif()
    set(library "")
    if(automoc)
      _ruvidevi_links(${target} Quick quick)
      if(NOT quick)
        continue()
      endif()
      set(kind qt)
      if(tests)
        set(kind qt_tests)
        # The test programs' large batches gained nothing measurable from a library's headers.
        set(candidates)
      else()
        set(candidates ${pch_libraries})
      endif()
      foreach(candidate IN LISTS candidates)
        if(NOT target STREQUAL candidate)
          _ruvidevi_links(${target} ${candidate} linked)
          if(linked)
            get_target_property(macros ${candidate} RUVIDEVI_PCH_USER_MACROS)
            set(defines OFF)
            if(macros)
              _ruvidevi_defines_any(${target} defines ${macros})
            endif()
            if(NOT defines)
              set(library ${candidate})
            endif()
            break()
          endif()
        endif()
      endforeach()
    elseif(tests AND type STREQUAL "EXECUTABLE")
      _ruvidevi_links(${target} Qt qt)
      if(qt)
        continue()
      endif()
      set(kind gtest)
    else()
      continue()
    endif()
    # The last optimisation option of the target's own and those its libraries pass on (beyond the
    # top folder's) wins on its command line, where CMake keeps the first of options written twice;
    # its sanitizer options follow the top folder's. (One in a generator expression is not seen:
    # such a target would be given a precompiled header that GCC refuses, and compile, only more
    # slowly, and that clang refuses with an error; so would a source with an optimisation or
    # sanitizer option of its own.)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options)
    endif()
    _ruvidevi_passed_options(passed "${libs}")
    list(APPEND options ${passed})
    if(options)
      list(REMOVE_DUPLICATES options)
      # Those of the top folder, which the host has too.
      list(REMOVE_ITEM options ${top_options})
    endif()
    set(optimisation "")
    set(sanitizers)
    foreach(option IN LISTS options)
      if(option MATCHES "^-O")
        set(optimisation ${option})
      elseif(option MATCHES "^-f(no-)?sanitize")
        list(APPEND sanitizers ${option})
      endif()
    endforeach()
    string(REPLACE "-" "" key "${optimisation}")
    if(NOT key)
      set(key default)
    endif()
    set(host ruvidevi_pch_${key})
    if(sanitizers)
      string(MAKE_C_IDENTIFIER "${sanitizers}" sanitizers_key)
      string(APPEND host ${sanitizers_key})
    endif()
    if(library)
      string(APPEND host _${library})
    endif()
    if(kind STREQUAL "qt_tests")
      string(APPEND host _tests)
    elseif(kind STREQUAL "gtest")
      string(APPEND host _gtest)
    endif()
    if(library)
      set_property(GLOBAL PROPERTY _RUVIDEVI_PCH_LIBRARY_${host} ${library})
    endif()
    set_property(GLOBAL APPEND PROPERTY _RUVIDEVI_PCH_HOSTS ${host})
    set_property(GLOBAL APPEND PROPERTY _RUVIDEVI_PCH_USERS_${host} ${target})
    set_property(GLOBAL PROPERTY _RUVIDEVI_PCH_SPEC_${host} ${kind} ${optimisation} ${sanitizers})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _ruvidevi_pch_users(${subdir})
  endforeach()
endfunction()

# ruvidevi_precompile_headers(): every target that _ruvidevi_pch_users finds reuses the
# precompiled header of its kind and options (RUVIDEVI_PCH), where two targets or more share it.
# Called once in the top folder, every target defined.
function(ruvidevi_precompile_headers)
  if(NOT RUVIDEVI_PCH OR NOT _ruvidevi_pch_compiler)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(RUVIDEVI_PCH_LAUNCHER ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros"
        ${CMAKE_CXX_COMPILER_LAUNCHER})
  else()
    set(RUVIDEVI_PCH_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  _ruvidevi_pch_users(${CMAKE_SOURCE_DIR})
  get_property(hosts GLOBAL PROPERTY _RUVIDEVI_PCH_HOSTS)
  list(REMOVE_DUPLICATES hosts)
  foreach(host IN LISTS hosts)
    get_property(users GLOBAL PROPERTY _RUVIDEVI_PCH_USERS_${host})
    list(LENGTH users count)
    if(count LESS 2)
      continue()
    endif()
    get_property(spec GLOBAL PROPERTY _RUVIDEVI_PCH_SPEC_${host})
    _ruvidevi_make_pch_host(${host} ${spec})
    foreach(target IN LISTS users)
      target_precompile_headers(${target} REUSE_FROM ${host})
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${RUVIDEVI_PCH_LAUNCHER}")
    endforeach()
  endforeach()
endfunction()
