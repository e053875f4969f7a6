import QtQuick
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0

// Creation of an element (a class, a script...) or of a package in a package of the library.
// The caller checks the typed name (`acceptInput`, `errorMessage`) and creates the element on
// `createPackageOrElement(close)`, closing the popup when `close` is set.
Popup {
    id: root

    // The word for an element in the kind choice ("Class", "Script"...).
    property string elementTitle: qsTr("Element")
    property bool isPackage: false
    property alias elementOrPackageName: nameField
    property alias packagesCombo: packagesCombo
    property string errorMessage: ""
    property bool acceptInput: true
    // The colour and icon picker of the caller, shown beside the name.
    property Item colorIconContentItem: null

    signal createPackageOrElement(bool close)

    function requestCreation() {
        if (acceptInput)
            createPackageOrElement(true);
    }

    modal: true
    focus: true
    width: 380
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onColorIconContentItemChanged: if (colorIconContentItem) colorIconContentItem.parent = pickerHolder
    onOpened: {
        packagesCombo.reset();
        nameField.text = "";
        nameField.forceActiveFocus();
    }
    background: Rectangle { color: ArbeloUISketchTheme.ombGreyGrey2; radius: 4 }

    Column {
        spacing: 8
        width: parent.width
        Row {
            spacing: 8
            RadioButton {
                objectName: "elementChoice"
                text: root.elementTitle
                checked: !root.isPackage
                onToggled: root.isPackage = !checked
            }
            RadioButton {
                objectName: "packageChoice"
                text: qsTr("Package")
                checked: root.isPackage
                onToggled: root.isPackage = checked
            }
        }
        Column {
            width: parent.width
            spacing: 2
            Text {
                objectName: "packageLabel"
                text: qsTr("Package")
                font.pixelSize: 12
                color: ArbeloUISketchTheme.ombGreyGrey7
            }
            PackagesComboBox {
                id: packagesCombo
                objectName: "packageField"
                width: parent.width
            }
        }
        Row {
            spacing: 8
            width: parent.width
            Item {
                id: pickerHolder
                width: childrenRect.width
                height: nameField.height
            }
            TextField {
                id: nameField
                objectName: "nameField"
                width: parent.width - pickerHolder.width - (pickerHolder.width > 0 ? 8 : 0)
                placeholderText: qsTr("Name")
                onAccepted: root.requestCreation()
            }
        }
        Text {
            objectName: "errorMessage"
            visible: !root.acceptInput && root.errorMessage.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            text: root.errorMessage
            color: ArbeloUISketchTheme.ombColorErrorOmb
        }
        Button {
            objectName: "createButton"
            text: qsTr("Create")
            enabled: root.acceptInput
            onClicked: root.requestCreation()
        }
    }
}
