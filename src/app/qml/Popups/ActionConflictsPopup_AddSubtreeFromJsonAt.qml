import QtQuick
import Arbelo.SystemView

// A paste of agents that renames them or takes the flag from the agent pasted into.
ActionConflictsPopup {
    id: root
    objectName: "conflictsAddSubtreeFromJsonAt"
    property var parentGroup: null
    property point position
    property var subtree: ({})
    onAcceptAction: if (root.parentGroup) SystemViewManager.forceAddSubTreeFromJsonAt(root.parentGroup, root.position, root.subtree)
    onClearData: {
        root.parentGroup = null
        root.subtree = {}
    }
}
