// The palette of a recorder: the class's information (its description) and its command lines per
// host, each editable in place.
import QtQuick

AgentPaletteFrame {
    id: root
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    tabTitles: ["INFO", runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS")]
    contentHeight: Math.max(info.implicitHeight, instancesPage.implicitHeight + 30)

    // The tab opened for an instance: its command lines when it has some, else the information.
    function chooseTab() {
        currentTab = instance && instance.allEncounteredAgentsOnHost.count > 0 ? 1 : 0
    }
    onInstanceChanged: chooseTab()
    Component.onCompleted: chooseTab()

    AgentInfoPage { id: info; instance: root.instance }
    RecorderAgentInstancesPage { id: instancesPage; instance: root.instance }
}
