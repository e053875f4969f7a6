# The framework's resource files, served under ":/resources/": the text fonts and the icon font
# of the system view's drawing (embedded in SVG exports), and its pictures. See README.md here.
set(_res ${CMAKE_CURRENT_LIST_DIR})
qt_add_resources(ArbeloFramework arbelo_resources
  PREFIX /
  BASE ${_res}/..
  FILES
    ${_res}/fonts/asapcondensed/AsapCondensed-SemiBold.ttf
    ${_res}/fonts/asapcondensed/AsapCondensed-Bold.ttf
    ${_res}/fonts/asap/Asap-MediumItalic.ttf
    ${_res}/fonts/asap/Asap-Bold.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-Regular.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-Bold.ttf
    ${_res}/fonts/ombsystem-icons/font/ombsystem-icons.ttf
    ${_res}/fonts/ombsystem-icons/config.json
    ${_res}/svg/icon/warning-agent-1.svg
    ${_res}/svg/icon/warning.svg
    ${_res}/svg/checkbox/valid.svg
    ${_res}/svg/loader/loader.svg
  # (Uncompressed: the font database reads the font files where they lie.)
  OPTIONS --no-compress)

# The UI kit's further text fonts and its icon fonts with their glyph tables (see README.md).
qt_add_resources(ArbeloFramework arbelo_ui_fonts
  PREFIX /
  BASE ${_res}/..
  FILES
    ${_res}/fonts/asap/Asap-Regular.ttf
    ${_res}/fonts/asap/Asap-Italic.ttf
    ${_res}/fonts/asap/Asap-Medium.ttf
    ${_res}/fonts/asap/Asap-SemiBold.ttf
    ${_res}/fonts/asap/Asap-SemiBoldItalic.ttf
    ${_res}/fonts/asapcondensed/AsapCondensed-Regular.ttf
    ${_res}/fonts/asapcondensed/AsapCondensed-Medium.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-Italic.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-Medium.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-MediumItalic.ttf
    ${_res}/fonts/jetbrainsmono/JetBrainsMono-ExtraBold.ttf
    ${_res}/fonts/titilliumweb/TitilliumWeb-Regular.ttf
    ${_res}/fonts/ubuntumono/UbuntuMono-Bold.ttf
    ${_res}/fonts/vorezidur-ariza/font/vorezidur-ariza.ttf
    ${_res}/fonts/vorezidur-ariza/config.json
    ${_res}/fonts/ombtools-icons/font/ombtools-icons.ttf
    ${_res}/fonts/ombtools-icons/config.json
    ${_res}/fonts/ruvidevi-icons/font/ruvidevi-icons.ttf
    ${_res}/fonts/ruvidevi-icons/config.json
  OPTIONS --no-compress)

# The icon fonts' glyph tables against their font files; in the design-generated components'
# test program, which reaches these resources.
if(TARGET arbelouisketch_tests)
  target_sources(arbelouisketch_tests PRIVATE ${_res}/tests/iconfonts_test.cpp)
endif()
