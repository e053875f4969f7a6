// The system view of the open document as the editor's workspace shows it, for the class
// plug-ins' items in their frames among others.
import QtQuick
import Arbelo.SystemView

Item {
    property var instance: null
    width: 900; height: 480

    ZoomableSystemView {
        objectName: "view"
        anchors.fill: parent
        focus: true
        systemView: SystemViewManager.currentSystemView
    }
}
