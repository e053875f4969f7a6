// The agents of an instance seen on one host: the host's name and address (this computer for the
// record of the editor's own machine), then the member's items, one per agent of the host.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

Column {
    id: root
    property var encounteredAgentsOnHost: null
    property bool isLast: false
    default property alias agents: list.data
    readonly property bool isAttachedToEditor: encounteredAgentsOnHost ? encounteredAgentsOnHost.isAttachedToArbelo : false
    width: 300
    spacing: 4

    Row {
        spacing: 8
        Text {
            objectName: "hostName"
            text: root.isAttachedToEditor ? qsTr("This computer")
                                          : (root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.hostname : "")
            color: "white"; font.family: "Asap"; font.pixelSize: 13; font.weight: Font.Medium
        }
        Text {
            text: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.ipAddress : ""
            color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
            anchors.baseline: parent.children[0].baseline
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
