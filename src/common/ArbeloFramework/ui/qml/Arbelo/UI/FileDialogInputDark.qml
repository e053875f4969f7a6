import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0

// The dark path input: `currentPath` shown as its last element (with a trailing "/" for a
// directory) and a folder button that opens the platform's dialog in `defaultDirectory`.
Item {
    id: root
    antialiasing: UISettings.antialiasing

    property string title: directoryOnly ? qsTr("Choose a folder") : qsTr("Choose a file")
    property string currentPath: ""
    property string defaultDirectory: ""
    property string filter: ""
    property bool directoryOnly: false
    property string placeholderText: ""
    property bool readonly: false
    // The whole path shown, elided in its middle, instead of its last element.
    property bool showsWholePath: false
    readonly property alias fileDialog: dialog
    readonly property string shownText: {
        const trimmed = currentPath.replace(/[\/\\]+$/, "");
        if (trimmed.length === 0)
            return "";
        const index = Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\"));
        const last = index < 0 ? trimmed : trimmed.substring(index + 1);
        return directoryOnly ? last + "/" : last;
    }

    signal urlChosen(string url)

    implicitWidth: 240
    implicitHeight: 24

    FileDialogSystem {
        id: dialog
        title: root.title
        defaultDirectory: root.defaultDirectory
        filter: root.filter
        directoryOnly: root.directoryOnly
        onUrlChosen: (url) => {
            if (!root.readonly)
                root.urlChosen(url);
        }
    }

    DarkTextField {
        id: field
        objectName: "field"
        anchors.left: parent.left
        anchors.right: button.left
        anchors.rightMargin: 4
        height: parent.height
        readOnly: true
        text: root.showsWholePath ? "" : root.shownText
        placeholderText: root.showsWholePath && root.currentPath.length > 0 ? "" : root.placeholderText
        selectAllOnActiveFocus: false
    }
    Text {
        objectName: "wholePath"
        visible: root.showsWholePath
        anchors.fill: field
        anchors.leftMargin: 6; anchors.rightMargin: 6
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        text: root.currentPath
        font: field.font
        color: ArbeloTheme.listTextNormal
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
        color: buttonArea.pressed ? ArbeloTheme.listPressed : buttonArea.containsMouse ? ArbeloTheme.listOver : ArbeloTheme.listBackground
        Text {
            anchors.centerIn: parent
            font: OmbarbeloFont.font
            text: OmbarbeloFont.iconFolder
            color: ArbeloTheme.listTextNormal
        }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: dialog.open()
        }
    }
}
