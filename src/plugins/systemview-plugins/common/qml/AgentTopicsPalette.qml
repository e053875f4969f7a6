// The palette of an agent class's instance that relays topics: the class's information, the
// command lines per host (the member's instancesPage) and the topics (topicsPage). Opens on the
// topics while agents of the instance run, else on the command lines when there are some.
import QtQuick

AgentPaletteFrame {
    id: root
    property Component instancesPage: null
    property Component topicsPage: null
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    tabTitles: ["INFO", runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS"), qsTr("Topics")]
    contentHeight: Math.max(info.implicitHeight, (pageLoader.item ? pageLoader.item.implicitHeight : 0) + 30,
                            (topicsLoader.item ? topicsLoader.item.implicitHeight : 0) + 30)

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
    Loader {
        id: pageLoader
        sourceComponent: root.instancesPage
        onLoaded: item.instance = Qt.binding(() => root.instance)
    }
    Loader {
        id: topicsLoader
        sourceComponent: root.topicsPage
        onLoaded: item.instance = Qt.binding(() => root.instance)
    }
}
