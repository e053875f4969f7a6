import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import RuvideviArbelo 1.0

// Creation of a class or a package in a package of the library.
Popup {
    id: root

    property Classes controller: null
    property string packagePath: ""
    property bool isPackage: false
    readonly property string name: nameField.text
    readonly property bool nameTaken: controller !== null && name.length > 0
                                      && controller.isPackageOrClassNameAlreadyUsedIn(pathField.text, name, isPackage)

    objectName: "createClassOrPackagePopup"
    modal: true
    focus: true
    width: 360
    padding: 16
    onClosed: picker.reset()
    onOpened: {
        pathField.text = packagePath;
        nameField.text = "";
        nameField.forceActiveFocus();
    }
    background: Rectangle { color: ArbeloUISketchTheme.ombGreyGrey2; radius: 4 }

    function create() {
        if (name.length === 0) {
            close();
            return;
        }
        if (nameTaken)
            return;
        if (isPackage)
            controller.createPackage("", pathField.text, name, picker.currentColor, picker.currentIcon);
        else
            controller.createClass("", pathField.text, name, picker.currentColor, picker.currentIcon);
        close();
    }

    Column {
        spacing: 8
        width: parent.width
        Row {
            spacing: 8
            RadioButton { objectName: "classChoice"; text: qsTr("Class"); checked: !root.isPackage; onToggled: root.isPackage = !checked }
            RadioButton { objectName: "packageChoice"; text: qsTr("Package"); checked: root.isPackage; onToggled: root.isPackage = checked }
        }
        TextField {
            id: pathField
            objectName: "packageField"
            width: parent.width
            placeholderText: qsTr("Package")
        }
        I.ButtonColoriconPicker {
            id: picker
            objectName: "createColorIconPicker"
            initialIcon: root.isPackage ? SystemDocumentIcon.ICON_PACKAGE : SystemDocumentIcon.ICON_CLASS
        }
        TextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            placeholderText: qsTr("Name")
            onAccepted: root.create()
        }
        Text {
            objectName: "errorMessage"
            visible: root.nameTaken
            text: qsTr("This name is already used in %1").arg(pathField.text)
            color: ArbeloUISketchTheme.ombColorErrorOmb
        }
        Button {
            objectName: "createButton"
            text: qsTr("Create")
            enabled: !root.nameTaken
            onClicked: root.create()
        }
    }
}
