import QtQuick
import Arbelo.SystemView

// The unlock button of a locked tool instance, at its top right corner.
Item {
    id: root
    property var instance: null
    visible: root.instance ? root.instance.locked : false

    SystemViewButtonIconDark {
        objectName: "unlockButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -width / 2
        text: "\u{1F513}"
        toolTipText: qsTr("Unlock")
        onClicked: SystemViewManager.updateInstanceLocked(root.instance, false)
    }
}
