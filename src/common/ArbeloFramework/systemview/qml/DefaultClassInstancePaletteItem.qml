import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The palette of a class instance without one of its plug-in: the information page (class and
// comment) and the agents page (its running agents and the command lines remembered per host).
ClassInstancePaletteItem {
    id: root
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    tabTitles: [qsTr("INFO"), runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS")]
    contentHeight: Math.max(info.implicitHeight, agents.implicitHeight + 30)
    ClassInstanceInfoPage {
        id: info
        objectName: "infoPage"
        instance: root.instance
    }
    ClassInstancesPage {
        id: agents
        objectName: "instancesPage"
        instance: root.instance
    }
}
