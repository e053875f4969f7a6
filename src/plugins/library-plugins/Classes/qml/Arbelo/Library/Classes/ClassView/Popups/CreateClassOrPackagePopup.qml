import QtQuick
import Arbelo.Library 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// Creation of a class or a package in a package of `library`, with its colour and icon.
CreateElementOrPackagePopup {
    id: root

    property Classes controller: null
    property var library: null
    // The package the popup opens on ("" for the root package).
    property string packagePath: ""
    property alias coloriconButton: picker
    readonly property string name: elementOrPackageName.text

    objectName: "createClassOrPackagePopup"
    elementTitle: qsTr("Class")
    packagesCombo.initialValue: packagePath
    packagesCombo.sortFilter: SortFilterPackageOrClassByFullyQualifiedName {
        sourceModel: root.library ? root.library.packages : null
        sortOrder: Qt.AscendingOrder
    }
    elementOrPackageName.validator: ArbeloValidators.packageOrClassName
    acceptInput: name.length === 0 || controller === null
                 || !controller.isPackageOrClassNameAlreadyUsedIn(packagesCombo.editText, name, isPackage)
    errorMessage: qsTr("This name is already used in %1").arg(packagesCombo.editText)
    colorIconContentItem: I.ButtonColoriconPicker {
        id: picker
        objectName: "createColorIconPicker"
        initialIcon: root.isPackage ? SystemDocumentIcon.ICON_PACKAGE : SystemDocumentIcon.ICON_CLASS
    }
    onClosed: picker.reset()

    onCreatePackageOrElement: (close) => {
        if (controller && name.length > 0) {
            if (isPackage)
                controller.createPackage("", packagesCombo.editText, name, picker.currentColor, picker.currentIcon);
            else
                controller.createClass("", packagesCombo.editText, name, picker.currentColor, picker.currentIcon);
        }
        if (close)
            root.close();
    }
}
