import QtQuick
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0

// The requirements server's popup: sign-in with the saved user name and password, then, once the
// server has listed projects, the choice of a project and of the library's requirement package it is
// imported into.
Popup {
    id: root

    readonly property var library: SystemDocumentHandler.document ? SystemDocumentHandler.document.library : null
    readonly property var chosenProject: projectCombo.currentIndex >= 0 ? Visure.projects.get(projectCombo.currentIndex) : null
    readonly property var chosenPackage: packageCombo.currentIndex >= 0 && library
                                         ? library.requirementPackages.get(packageCombo.currentIndex) : null

    function packageLabel(item) {
        return !item ? "" : item.fullyQualifiedName.length > 0 ? item.fullyQualifiedName : qsTr("Root package");
    }
    // The root requirement package when nothing else is chosen (never left without a choice).
    function choosePackage() {
        if (!library || library.requirementPackages.count === 0) {
            packageCombo.currentIndex = -1;
            return;
        }
        const root = library.requirementRootPackage;
        for (let i = 0; i < library.requirementPackages.count; ++i)
            if (library.requirementPackages.get(i) === root)
                packageCombo.currentIndex = i;
        if (packageCombo.currentIndex < 0)
            packageCombo.currentIndex = 0;
    }

    objectName: "visurePopup"
    modal: true
    width: 350
    padding: 16
    anchors.centerIn: Overlay.overlay
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle {
        radius: 5
        color: ArbeloUISketchTheme.ombColorWhite
        border.color: ArbeloUISketchTheme.grey4
    }
    onOpened: choosePackage()

    contentItem: Column {
        spacing: 8
        Text { text: qsTr("Login"); font.pixelSize: 13; color: ArbeloUISketchTheme.grey10 }
        TextField {
            id: login
            objectName: "visureLogin"
            width: parent.width
            placeholderText: qsTr("username")
            text: Visure.savedId
        }
        Text { text: qsTr("Password"); font.pixelSize: 13; color: ArbeloUISketchTheme.grey10 }
        TextField {
            id: password
            objectName: "visurePassword"
            width: parent.width
            echoMode: TextInput.Password
            text: Visure.savedPasswd
            onAccepted: connectButton.clicked()
        }
        Row {
            spacing: 8
            height: 32
            Button {
                id: connectButton
                objectName: "visureConnect"
                text: qsTr("Connect")
                enabled: login.text.length > 0 && !Visure.busyConnecting
                onClicked: Visure.connectToVisure(login.text, password.text)
            }
            BusyIndicator {
                objectName: "visureConnecting"
                height: 28
                width: 28
                running: Visure.busyConnecting
                visible: running
            }
            Text {
                objectName: "visureError"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                // The server's own words may be in it: shown as they are.
                text: Visure.connectionErrorMsg
                textFormat: Text.PlainText
                font.italic: true
                font.pixelSize: 13
                color: ArbeloUISketchTheme.ombColorErrorOmb
            }
        }
        Column {
            objectName: "visureProjectChoice"
            width: parent.width
            spacing: 8
            visible: Visure.projects.count > 0
            Rectangle { width: parent.width; height: 1; color: ArbeloUISketchTheme.grey4 }
            Text { text: qsTr("Project"); font.pixelSize: 13; color: ArbeloUISketchTheme.grey10 }
            ComboBox {
                id: projectCombo
                objectName: "visureProject"
                width: parent.width
                model: Visure.projects
                textRole: "name"
                // The first project once the list is filled.
                onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
            }
            Text { text: qsTr("Package"); font.pixelSize: 13; color: ArbeloUISketchTheme.grey10 }
            ComboBox {
                id: packageCombo
                objectName: "visurePackage"
                width: parent.width
                model: root.library ? root.library.requirementPackages : null
                displayText: root.packageLabel(root.chosenPackage)
                delegate: ItemDelegate {
                    width: packageCombo.width
                    text: root.packageLabel(model.QtObject)
                    highlighted: packageCombo.highlightedIndex === index
                }
                onCountChanged: if (currentIndex < 0 || currentIndex >= count) root.choosePackage()
            }
            Row {
                spacing: 8
                height: 32
                Button {
                    objectName: "visureImport"
                    text: qsTr("Import")
                    enabled: root.chosenProject !== null && root.chosenPackage !== null && !root.chosenProject.busyImporting
                    onClicked: Visure.loadProject(root.chosenProject, root.chosenPackage)
                }
                BusyIndicator {
                    objectName: "visureImporting"
                    height: 28
                    width: 28
                    running: root.chosenProject !== null && root.chosenProject.busyImporting
                    visible: running
                }
            }
        }
    }
}
