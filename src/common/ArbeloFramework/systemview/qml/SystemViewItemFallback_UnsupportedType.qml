import QtQuick
import Arbelo.SystemView

// An instance of a kind the workspace has no item for (a group tool without its plug-in): a plain
// body saying why.
BaseToolInstanceViewRootItem {
    id: root

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
    }

    Text {
        objectName: "unsupportedTypeText"
        anchors.fill: parent
        anchors.margins: 6
        text: qsTr("Instance has an unsupported type (neither a class instrance nor a tool instance)")
        color: SystemViewTheme.palette.textColor
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
    }
}
