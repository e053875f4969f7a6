import QtQuick
import Arbelo.SystemView

// Dropped agents created inside an agent, which stops being one.
ActionConflictsPopup {
    id: root
    objectName: "conflictsCreateInstancesFromDragNDrop"
    property var parentGroup: null
    property point position
    property var instancesData: []
    onAcceptAction: if (root.parentGroup) SystemViewManager.forceCreateInstancesFromDragNDrop(root.parentGroup, root.position, root.instancesData)
    onClearData: {
        root.parentGroup = null
        root.instancesData = []
    }
}
