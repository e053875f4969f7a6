set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/librarymodule.cpp ${_dir}/librarymodule.h
  ${_dir}/qmlsearchsortfilterproxymodel.cpp ${_dir}/qmlsearchsortfilterproxymodel.h)

arbeloframework_add_test(arbeloframework_library_module_tests SOURCES ${_dir}/tests/librarymodule_test.cpp)

# The shared QML components of the library views (QML module "Arbelo.Library", registered by
# LibraryModule from these resources).
qt_add_resources(ArbeloFramework library_qml PREFIX / BASE ${_dir} FILES
  ${_dir}/qml/Arbelo/Library/Overlay/PackageOrElementActionsOverlay.qml
  ${_dir}/qml/Arbelo/Library/Popups/CanNotMovePackageOrElementPopup.qml
  ${_dir}/qml/Arbelo/Library/Popups/CreateElementOrPackagePopup.qml
  ${_dir}/qml/Arbelo/Library/Popups/MoveToPackagePopup.qml
  ${_dir}/qml/Arbelo/Library/Popups/PackagesComboBox.qml
  ${_dir}/qml/Arbelo/Library/ConstraintItem.qml
  ${_dir}/qml/Arbelo/Library/DescriptionItem.qml
  ${_dir}/qml/Arbelo/Library/RadioExpanderLeftPanel.qml)
