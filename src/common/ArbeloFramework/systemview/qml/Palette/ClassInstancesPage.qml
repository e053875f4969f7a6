import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The agents page of a class instance's default palette: its running agents (those whose definition
// differs from the class with their conflict), then the command lines remembered per host. Says so
// when there is neither.
CommonInstancesPage {
    id: root
    hostItem: Component { DefaultInstanceItem {} }

    Text {
        objectName: "noAgents"
        visible: root.instance !== null && root.instance.numberOfRunningInstances === 0
                 && root.instance.allEncounteredAgentsOnHost.count === 0
        width: root.rowWidth
        wrapMode: Text.Wrap
        text: qsTr("No agent of this instance has run yet")
        color: S.ArbeloUISketchTheme.ombGreyGrey4
        font.pixelSize: 12
    }
}
