// The palette of a topic store: the class's information, its command lines per host with their
// options, and its topics.
import QtQuick

AgentPaletteFrame {
    id: root
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    tabTitles: ["INFO", runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS"), qsTr("Topics")]
    contentHeight: Math.max(info.implicitHeight, instancesPage.implicitHeight + 30, topicsList.implicitHeight + 30)

    // The tab opened for an instance: its topics while it runs, else its command lines when it has
    // some, else the information.
    function chooseTab() {
        if (!instance)
            currentTab = 0
        else if (instance.numberOfRunningInstances > 0)
            currentTab = 2
        else if (instance.allEncounteredAgentsOnHost.count > 0)
            currentTab = 1
        else
            currentTab = 0
    }
    onInstanceChanged: chooseTab()
    Component.onCompleted: chooseTab()

    AgentInfoPage { id: info; instance: root.instance }
    TopicInstancesPage { id: instancesPage; instance: root.instance }
    TopicsListView { id: topicsList; instance: root.instance }
}
