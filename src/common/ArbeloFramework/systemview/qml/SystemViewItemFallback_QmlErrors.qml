import QtQuick
import Arbelo.SystemView

// The view of an instance whose own QML file does not load: a plain body naming the plug-in and
// the file.
BaseToolInstanceViewRootItem {
    id: root
    // The container that failed to load the file.
    readonly property var container: parent
    readonly property var shownInstance: container && container.instance ? container.instance : null

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
    }

    Text {
        objectName: "qmlErrorsText"
        anchors.fill: parent
        anchors.margins: 6
        text: qsTr("Plugin '%1' defines a corrupted QML file to render instance (file=%2)")
              .arg(root.shownInstance && root.shownInstance.toolUuid !== undefined ? root.shownInstance.toolUuid : "")
              .arg(root.container && root.container.source ? root.container.source.toString() : "")
        color: SystemViewTheme.palette.textColor
        wrapMode: Text.WrapAnywhere
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
    }
}
