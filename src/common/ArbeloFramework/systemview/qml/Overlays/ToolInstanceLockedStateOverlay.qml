import QtQuick
import Arbelo.SystemView

// The unlock button of a locked tool instance, at its top right corner: a closed padlock, the
// tool's state (a click unlocks it).
Item {
    id: root
    property var instance: null
    visible: root.instance ? root.instance.locked : false

    // Made while the tool is locked (every instance of a view holds this overlay).
    Loader {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -width / 2
        active: root.visible
        sourceComponent: Component {
            SystemViewButtonIconDark {
                themePalette: SystemViewTheme.palette
                objectName: "unlockButton"
                text: "\u{1F512}"
                toolTipText: qsTr("Locked: click to unlock")
                onClicked: SystemViewManager.unlockInstance(root.instance)
            }
        }
    }
}
