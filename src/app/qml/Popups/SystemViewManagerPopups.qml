import QtQuick
import Arbelo.SystemView

// The manager's refusals as message boxes, and its confirmation requests as conflict popups whose
// "CONTINUE" calls the matching force operation.
Item {
    id: root
    readonly property alias messagePopup: messagePopup
    readonly property string runningAgentsText: qsTr("It contains running agent(s)\nYou must first stop running agent(s) or disconnect Arbelo to delete it")

    SystemViewMessagePopup { id: messagePopup; objectName: "managerMessagePopup" }
    ActionConflictsPopup_UpdateInstanceIsAgent { id: updateIsAgentPopup }
    ActionConflictsPopup_AddSubtreeFromJsonAt { id: addSubtreePopup }
    ActionConflictsPopup_CreateInstanceFromPluginAt { id: createFromPluginPopup }
    ActionConflictsPopup_CreateInstancesFromDragNDrop { id: createFromDragNDropPopup }

    Connections {
        target: SystemViewManager
        function onCanNotConvertInstanceIntoContainer(message) {
            messagePopup.show(qsTr("Cannot convert instance to container"), message)
        }
        function onCanNotDeleteInstance(message) {
            messagePopup.show(qsTr("Cannot delete instance"), message)
        }
        function onCanNotDeleteSelection() {
            messagePopup.show(qsTr("Cannot delete current selection"), root.runningAgentsText)
        }
        function onCanNotCutSelection() {
            messagePopup.show(qsTr("Cannot cut current selection"), root.runningAgentsText)
        }
        function onAgentsNotSeen(message) {
            messagePopup.show(qsTr("Agents not seen"), message)
        }
        function onCanNotUpdateInstanceIsAgent(instance, message) {
            messagePopup.show(qsTr("Cannot toggle class instance as agent"), message)
        }
        function onConflictsInUpdateInstanceIsAgent(instanceToMarkAsAgent, willBeRenamed, willBeUntoggled) {
            updateIsAgentPopup.close()
            updateIsAgentPopup.instance = instanceToMarkAsAgent
            updateIsAgentPopup.willBeRenamed = willBeRenamed
            updateIsAgentPopup.willBeUntoggled = willBeUntoggled
            updateIsAgentPopup.open()
        }
        function onConflictsInAddSubTreeFromJsonAt(parentGroup, positionInParent, jsonSubTreeToPaste, willBeUntoggled, willBeRenamed) {
            addSubtreePopup.close()
            addSubtreePopup.parentGroup = parentGroup
            addSubtreePopup.position = positionInParent
            addSubtreePopup.subtree = jsonSubTreeToPaste
            addSubtreePopup.willBeUntoggled = willBeUntoggled
            addSubtreePopup.willBeRenamed = willBeRenamed
            addSubtreePopup.open()
        }
        function onConflictsInCreateInstanceFromPluginAt(parentGroup, positionInParent, centerInstance, plugin, usePluginData, data, agentToUntoggle) {
            createFromPluginPopup.close()
            createFromPluginPopup.parentGroup = parentGroup
            createFromPluginPopup.position = positionInParent
            createFromPluginPopup.centerInstance = centerInstance
            createFromPluginPopup.plugin = plugin
            createFromPluginPopup.usePluginData = usePluginData
            createFromPluginPopup.pluginData = data
            createFromPluginPopup.willBeUntoggled = [agentToUntoggle]
            createFromPluginPopup.open()
        }
        function onConflictsInCreateInstancesFromDragNDrop(parentGroup, positionInPrent, instancesData, agentToUntoggle) {
            createFromDragNDropPopup.close()
            createFromDragNDropPopup.parentGroup = parentGroup
            createFromDragNDropPopup.position = positionInPrent
            createFromDragNDropPopup.instancesData = instancesData
            createFromDragNDropPopup.willBeUntoggled = [agentToUntoggle]
            createFromDragNDropPopup.open()
        }
    }
}
