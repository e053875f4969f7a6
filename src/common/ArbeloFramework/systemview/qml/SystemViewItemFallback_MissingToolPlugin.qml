import QtQuick
import Arbelo.SystemView

// A tool whose plug-in is not there: a plain body saying which plug-in is missing.
BaseToolInstanceViewRootItem {
    id: root

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
    }

    Text {
        objectName: "missingPluginText"
        anchors.fill: parent
        anchors.margins: 6
        text: qsTr("Plugin '%1' is not available to render instance").arg(root.instance ? root.instance.toolUuid : "")
        color: SystemViewTheme.palette.textColor
        wrapMode: Text.WrapAnywhere
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
    }
}
