// The palette of a Zenoh gateway: whether it forwards everything, the command line and the reason
// of the last failed start.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string startError: ""
    implicitWidth: 320
    implicitHeight: content.y + content.height + 12

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onAgentStartFailed(program, reason) { root.startError = reason }
    }
    Rectangle { anchors.fill: parent; color: S.ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg }
    Text {
        objectName: "title"
        x: 12; width: root.width - 24; height: 44
        text: root.instance ? root.instance.name : ""
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    Column {
        id: content
        x: 12; y: 44; width: root.width - 24
        spacing: 6
        S.CheckboxDark {
            objectName: "catchallBox"
            text: qsTr("Catch all")
            checked: root.config ? root.config.catchall : false
            onToggled: if (root.config) root.config.markCatchall(checked)
        }
        Text {
            objectName: "commandLine"
            visible: text.length > 0
            width: content.width
            wrapMode: Text.WrapAnywhere
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
            text: root.config ? root.config.commandLine : ""
        }
        Text {
            objectName: "startError"
            visible: root.startError.length > 0
            width: content.width
            wrapMode: Text.Wrap
            color: "#ff6b5b"
            text: root.startError
        }
    }
}
