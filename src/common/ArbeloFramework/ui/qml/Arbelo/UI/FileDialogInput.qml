import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0

// A path field with a folder button that opens the platform's file (or directory) dialog; the
// field shows the whole path with `showFullUrl`, else its last element. A chosen path is emitted
// with urlChosen(url) unless the input is read-only.
Item {
    id: root
    antialiasing: UISettings.antialiasing

    property string fileDialogTitle: qsTr("Choose a file")
    property string fileDialogDirectory: ""
    property string fileDialogFilter: ""
    property bool fileDialogOnlyDirectory: false
    property string currentURL: ""
    property string placeholderText: ""
    property bool showFullUrl: true
    property bool readonly: false
    readonly property alias fileDialog: dialog

    signal urlChosen(string url)

    function lastPathElement(path) {
        const trimmed = path.replace(/[\/\\]+$/, "");
        const index = Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\"));
        return index < 0 ? trimmed : trimmed.substring(index + 1);
    }

    implicitWidth: 240
    implicitHeight: 24

    FileDialogSystem {
        id: dialog
        title: root.fileDialogTitle
        defaultDirectory: root.fileDialogDirectory
        filter: root.fileDialogFilter
        directoryOnly: root.fileDialogOnlyDirectory
        onUrlChosen: (url) => {
            if (!root.readonly)
                root.urlChosen(url);
        }
    }

    LightTextField {
        id: field
        objectName: "field"
        anchors.left: parent.left
        anchors.right: button.left
        anchors.rightMargin: 4
        height: parent.height
        readOnly: true
        text: root.showFullUrl ? root.currentURL : root.lastPathElement(root.currentURL)
        placeholderText: root.placeholderText
        selectAllOnActiveFocus: false
    }

    Rectangle {
        id: button
        objectName: "folderButton"
        anchors.right: parent.right
        width: parent.height
        height: parent.height
        radius: 3
        enabled: !root.readonly
        opacity: enabled ? 1 : ArbeloTheme.opacityDisabled
        color: buttonArea.pressed ? ArbeloTheme.grey4 : buttonArea.containsMouse ? ArbeloTheme.grey3 : ArbeloTheme.grey1
        Text {
            anchors.centerIn: parent
            font: OmbarbeloFont.font
            text: OmbarbeloFont.iconFolder
            color: ArbeloTheme.ombcolorTextEdited
        }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: dialog.open()
        }
    }
}
