import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Private

// The view of an instance whose own QML file does not load: a note naming the plug-in and the
// file, over the instance's painted look, and a group's children over them.
BaseToolInstanceViewRootItem {
    id: root
    // The container that failed to load the file.
    readonly property var container: parent
    readonly property var shownInstance: container && container.instance ? container.instance : null

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.shownInstance
        palette: SystemViewTheme.palette
    }
    Text {
        objectName: "qmlErrorsText"
        anchors.fill: parent
        anchors.margins: 6
        text: qsTr("Plugin '%1' defines a corrupted QML file to render instance (file=%2)")
              .arg(root.shownInstance && root.shownInstance.toolUuid !== undefined ? root.shownInstance.toolUuid : "")
              .arg(root.container && root.container.source ? root.container.source.toString() : "")
        color: SystemViewTheme.palette.textColor
        style: Text.Outline
        styleColor: SystemViewTheme.palette.windowColor
        wrapMode: Text.WrapAnywhere
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        font.pixelSize: 12
    }
    GroupContentLoader {
        view: root
        group: root.shownInstance
    }
}
