// The palette of an FMU wrapper: the folder of its unpacked unit (typed, or chosen in the platform's
// folder dialog), why a unit was refused, the command line and the reason of the last failed start.
import QtQuick
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string startError: ""
    property string refusal: ""
    implicitWidth: 340
    implicitHeight: content.y + content.height + 12

    function apply(path) {
        root.refusal = ""
        if (root.controller && root.config && path.length > 0)
            root.controller.updateConfigFMUPath(root.config, "file://" + path)
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onAgentStartFailed(program, reason) { root.startError = reason }
    }
    Connections {
        target: root.config
        ignoreUnknownSignals: true
        function onAgentAlreadyExists(agentName) { root.refusal = qsTr("An agent named %1 already exists").arg(agentName) }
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
        Text { text: qsTr("FMU folder"); color: "white"; font.family: "Asap"; font.pixelSize: 13 }
        Item {
            width: content.width; height: 24
            S.TextfieldSmallDark {
                id: fmuInput
                objectName: "fmuInput"
                width: parent.width - 28; height: 24
                selectByMouse: true
                placeholderText: qsTr("Folder of the unpacked unit")
                Binding on text { when: !fmuInput.activeFocus; value: root.config ? root.config.pathToFMU : "" }
                onEditingFinished: if (root.config && text !== root.config.pathToFMU) root.apply(text)
            }
            S.ButtonIconDark {
                objectName: "fmuChooser"
                x: parent.width - 24; width: 24; height: 24
                text: OmbarbeloFont.iconFolder
                onClicked: dialog.open()
            }
            FileDialogSystem {
                id: dialog
                title: qsTr("FMU folder")
                directoryOnly: true
                defaultDirectory: root.controller ? root.controller.documentsFolder : ""
                onUrlChosen: function (path) { root.apply(path) }
            }
        }
        Text {
            objectName: "refusal"
            visible: root.refusal.length > 0
            width: content.width
            wrapMode: Text.Wrap
            color: "#ff6b5b"
            text: root.refusal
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
