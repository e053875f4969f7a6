import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The agents of a class instance once seen on one host, in its palette: the host's name and address
// ("This computer" for the record of the editor's own machine), then the plug-in's items placed
// inside (one per agent), and a separator unless it is the last host.
Column {
    id: root
    property var instance: null
    property var encounteredAgentsOnHost: null
    property bool isLast: false
    property bool isAttachedToArbelo: encounteredAgentsOnHost ? encounteredAgentsOnHost.isAttachedToArbelo : false
    default property alias agents: list.data
    width: 300
    spacing: 4

    Row {
        spacing: 8
        Text {
            id: hostName
            objectName: "hostName"
            text: root.isAttachedToArbelo ? qsTr("This computer")
                                          : (root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.hostname : "")
            color: "white"; font.family: "Asap"; font.pixelSize: 13; font.weight: Font.Medium
        }
        Text {
            text: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.ipAddress : ""
            color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
            anchors.baseline: hostName.baseline
        }
    }
    Column {
        id: list
        width: root.width
        spacing: 10
    }
    Rectangle {
        visible: !root.isLast
        width: root.width; height: 1
        color: S.ArbeloUISketchTheme.ombGreyGrey5
    }
}
