# Sources of the toolkit's SVG parser and of what it stands on (the model tree, the SVG utilities,
# the path and number helpers, the enum wrapper base, the string utilities and the log category).
# They need Qt Core, Gui, Qml and Quick's private SVG arc helper, but no window: the fuzz build
# compiles them alone (fuzz/CMakeLists.txt).
set(ZKQUICK_SVG_PARSER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZkQuickGeneral.cpp ${CMAKE_CURRENT_LIST_DIR}/ZkQuickGeneral.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/ZkAbstractQmlEnumClass.cpp ${CMAKE_CURRENT_LIST_DIR}/enums/ZkAbstractQmlEnumClass.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/ZkItemOrientation.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics/ZkGraphicsHelpers.cpp ${CMAKE_CURRENT_LIST_DIR}/graphics/ZkGraphicsHelpers.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics/ZkTriangulationHelpers.cpp ${CMAKE_CURRENT_LIST_DIR}/graphics/ZkTriangulationHelpers.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSimpleSvgModels.cpp ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSimpleSvgModels.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSimpleSvgParser.cpp ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSimpleSvgParser.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSvgUtils.cpp ${CMAKE_CURRENT_LIST_DIR}/graphics/svg/ZkSvgUtils.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/ZkStringUtils.cpp ${CMAKE_CURRENT_LIST_DIR}/utils/ZkStringUtils.h)
