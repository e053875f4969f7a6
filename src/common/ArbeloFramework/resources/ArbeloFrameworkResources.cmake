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
    ${_res}/svg/icon/warning-agent-1.svg)
