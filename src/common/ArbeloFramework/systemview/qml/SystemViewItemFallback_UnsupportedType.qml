import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Private

// An instance of a kind the workspace has no item for (a group tool without its plug-in): its
// painted look, a line saying why, and the group's children over them.
BaseToolInstanceViewRootItem {
    id: root
    // Any kind of instance: the container's (the root's own takes tools only).
    readonly property var shownInstance: parent && parent.instance ? parent.instance : null

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.shownInstance
        palette: SystemViewTheme.palette
    }

    Text {
        objectName: "unsupportedTypeText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        text: qsTr("Instance has an unsupported type (neither a class instrance nor a tool instance)")
        color: SystemViewTheme.palette.textColor
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 12
    }
    GroupContentLoader {
        view: root
        group: root.shownInstance
    }
}
