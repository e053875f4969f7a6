import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

// Choice of the package a package or class moves to.
Popup {
    id: root

    property Classes controller: null
    property var element: null
    readonly property bool nameTaken: controller !== null && element !== null
                                      && controller.isPackageOrClassNameAlreadyUsedIn(pathField.text, element.name, element.isPackage)

    signal movePackageOrElementToPackage(var element, string packagePath)

    objectName: "moveToPackagePopup"
    modal: true
    focus: true
    width: 360
    padding: 16
    onOpened: {
        pathField.text = element ? element.package : "";
        pathField.forceActiveFocus();
    }
    background: Rectangle { color: ArbeloUISketchTheme.ombGreyGrey2; radius: 4 }

    Column {
        spacing: 8
        width: parent.width
        TextField {
            id: pathField
            objectName: "packageField"
            width: parent.width
            placeholderText: qsTr("Package")
            onAccepted: moveButton.clicked()
        }
        Text {
            visible: root.nameTaken
            text: root.element && root.element.isPackage ? qsTr("A package of this name is already there")
                                                        : qsTr("A class of this name is already there")
            color: ArbeloUISketchTheme.ombColorErrorOmb
        }
        Button {
            id: moveButton
            objectName: "moveButton"
            text: qsTr("Move")
            enabled: !root.nameTaken && root.element !== null
            onClicked: {
                root.movePackageOrElementToPackage(root.element, pathField.text);
                root.close();
            }
        }
    }
}
