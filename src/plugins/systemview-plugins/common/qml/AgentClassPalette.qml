// The palette of an agent class's instance: the class's information, then the member's pages placed
// inside: its command lines per host ("AGENTS") and, with withTopics, its topics ("Topics"). When
// the instance shown changes it opens on the topics while agents of the instance run, else on the
// command lines when there are some, else on the information. Its height is the largest of the
// information page and the member's pages plus pagesMargin (30; none for the MQTT bridge).
import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette

ClassInstancePaletteItem {
    id: root
    property bool withTopics: false
    // Added to the height of each of the member's pages.
    property int pagesMargin: 30
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    showIsAgentToggle: false
    tabTitles: ["INFO", runningCount > 0 ? qsTr("AGENTS (%1)").arg(runningCount) : qsTr("AGENTS")].concat(
                   withTopics ? [qsTr("Topics")] : [])
    contentHeight: {
        var height = 0
        for (var i = 0; i < body.children.length; ++i)
            height = Math.max(height, body.children[i].implicitHeight + (i > 0 ? pagesMargin : 0))
        return height
    }

    function chooseTab() {
        if (withTopics && instance && instance.numberOfRunningInstances > 0)
            body.currentIndex = 2
        else if (instance && instance.allEncounteredAgentsOnHost.count > 0)
            body.currentIndex = 1
        else
            body.currentIndex = 0
    }
    onInstanceChanged: chooseTab()
    Component.onCompleted: chooseTab()

    ClassInstanceInfoPage { instance: root.instance }
}
