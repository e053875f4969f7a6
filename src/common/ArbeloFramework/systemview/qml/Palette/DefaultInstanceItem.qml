import QtQuick
import Arbelo.SystemView

// One host of the agents page: the command lines remembered for the instance on that host, each
// editable in place (outside the undo history), with "RUN" while the editor is connected, the host
// can launch it and no agent started from it runs, and a close button (one undo step) while the
// instance's agent is not running.
EncounteredAgentsOnHostItem {
    id: root
    Repeater {
        model: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.encounteredAgentsInfo : null
        delegate: InstanceCmdLineItem {
            required property var model
            width: root.width
            encounteredAgentInfo: model.qtObject
            instance: root.instance
            isCmdLineEditable: root.instance !== null && !root.instance.agentIsRunning
            runButtonVisible: SystemViewManager.isConnected && encounteredAgentInfo !== null && encounteredAgentInfo.canBeLaunched
            closeButtonVisible: root.instance !== null && !root.instance.agentIsRunning
            onRun: if (root.instance && encounteredAgentInfo) root.instance.turnOn(encounteredAgentInfo)
            onClose: SystemViewManager.deleteEncounteredAgentInfo(root.instance, root.encounteredAgentsOnHost, encounteredAgentInfo)
            onEditingFinished: function (text) {
                SystemViewManager.udapteEncounteredAgentInfoCommandLineNoUndoRedo(root.instance, root.encounteredAgentsOnHost,
                                                                                  encounteredAgentInfo, text)
            }
        }
    }
}
