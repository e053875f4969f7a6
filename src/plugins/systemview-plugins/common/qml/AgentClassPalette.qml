// The palette of an agent class's instance with two tabs: the class's information and the command
// lines per host (the member's instancesPage). Opens on the command lines when there are some.
import QtQuick

AgentPaletteFrame {
    id: root
    property Component instancesPage: null
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    tabTitles: ["INFO", runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS")]
    contentHeight: Math.max(info.implicitHeight, (pageLoader.item ? pageLoader.item.implicitHeight : 0) + 30)

    function chooseTab() {
        currentTab = instance && instance.allEncounteredAgentsOnHost.count > 0 ? 1 : 0
    }
    onInstanceChanged: chooseTab()
    Component.onCompleted: chooseTab()

    AgentInfoPage { id: info; instance: root.instance }
    Loader {
        id: pageLoader
        sourceComponent: root.instancesPage
        onLoaded: item.instance = Qt.binding(() => root.instance)
    }
}
