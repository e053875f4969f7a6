import QtQuick
import Arbelo.SystemView

// Making an instance an agent renames it or takes the flag from others: confirmed, the change is
// made; declined, the instance's agent toggle goes back to its real state.
ActionConflictsPopup {
    id: root
    objectName: "conflictsUpdateInstanceIsAgent"
    property var instance: null
    onAcceptAction: if (root.instance) SystemViewManager.forceUpdateInstanceIsAgent(root.instance, true)
    onCancelAction: if (root.instance) SystemViewManager.cancelUpdateInstanceIsAgent(root.instance)
    onClearData: root.instance = null
}
