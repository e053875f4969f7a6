import QtQuick
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0

// Choice of the package a package or an element moves to. A destination where
// `comboBoxNameVerification(packagePath)` reports the name as taken is refused.
Popup {
    id: root

    property var packageOrElement: null
    readonly property bool isPackage: packageOrElement ? packageOrElement.isPackage : false
    property alias sortFilter: packagesCombo.sortFilter
    // The word for an element in the refusal ("Class", "Script"...).
    property string comboBoxErrorElementName: qsTr("Element")
    // function(packagePath) -> bool: whether the destination already holds the name.
    property var comboBoxNameVerification: null
    // The destination typed or chosen so far.
    readonly property alias comboBoxSearch: packagesCombo.editText
    readonly property bool nameTaken: packageOrElement !== null && comboBoxNameVerification !== null
                                      && comboBoxNameVerification(comboBoxSearch)

    signal movePackageOrElementToPackage(var element, string packagePath)

    function requestMove() {
        if (nameTaken || !packageOrElement)
            return;
        movePackageOrElementToPackage(packageOrElement, comboBoxSearch);
        close();
    }

    objectName: "moveToPackagePopup"
    modal: true
    focus: true
    width: 380
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        packagesCombo.initialValue = packageOrElement ? packageOrElement.package : "";
        packagesCombo.reset();
        packagesCombo.focusText();
    }
    background: Rectangle { color: ArbeloUISketchTheme.ombGreyGrey2; radius: 4 }

    Column {
        spacing: 8
        width: parent.width
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: root.packageOrElement ? qsTr("Move '%1' to package").arg(root.packageOrElement.name) : ""
            font.bold: true
        }
        PackagesComboBox {
            id: packagesCombo
            objectName: "packageField"
            width: parent.width
            onAccepted: root.requestMove()
        }
        Text {
            objectName: "errorMessage"
            visible: root.nameTaken
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("%1 '%2' already exists in this package")
                  .arg(root.isPackage ? qsTr("Package") : root.comboBoxErrorElementName)
                  .arg(root.packageOrElement ? root.packageOrElement.name : "")
            color: ArbeloUISketchTheme.ombColorErrorOmb
        }
        Button {
            objectName: "moveButton"
            text: qsTr("Move")
            enabled: !root.nameTaken && root.packageOrElement !== null
            onClicked: root.requestMove()
        }
    }
}
