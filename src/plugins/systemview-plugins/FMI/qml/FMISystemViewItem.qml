// An FMU wrapper in a system view: the class look, and a drop area over it that takes one folder of
// an unpacked unit dragged from outside the editor (highlighted while such a folder is over it; more
// than one address, or one that is no unit's folder, is refused). A unit refused because another
// agent of the view has its model's name says so over the item.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

AgentInstanceItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string refusal: ""

    Connections {
        target: root.config
        ignoreUnknownSignals: true
        function onAgentAlreadyExists(agentName) {
            root.refusal = qsTr("An agent named %1 already exists").arg(agentName)
            refusalTimer.restart()
        }
    }
    Timer { id: refusalTimer; interval: 4000; onTriggered: root.refusal = "" }

    DropArea {
        id: dropArea
        objectName: "fmuDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        property bool countError: false
        property bool typeError: false
        readonly property bool takesIt: containsDrag && !countError && !typeError
        onEntered: function (drag) {
            // Only folders dragged from outside the editor.
            countError = drag.urls.length > 1
            typeError = !countError && (drag.source !== null || !root.controller
                                        || root.instance.agentIsRunning || !root.controller.canOpenAllUrls(drag.urls))
            drag.accepted = !countError && !typeError
        }
        onExited: { countError = false; typeError = false }
        onDropped: function (drop) {
            if (!countError && !typeError && root.controller) {
                root.refusal = ""
                drop.acceptProposedAction()
                root.controller.openUrls(drop.urls)
            } else {
                drop.accepted = false
            }
            countError = false
            typeError = false
        }
    }
    Rectangle {
        objectName: "dropFeedback"
        anchors.fill: parent
        visible: dropArea.takesIt
        radius: 5
        color: "transparent"
        border.width: 3
        border.color: S.ArbeloUISketchTheme.ombColorOrangeOmb
    }
    Rectangle {
        objectName: "refusal"
        visible: root.refusal.length > 0
        x: 8; y: 64; width: root.width - 16; height: refusalText.implicitHeight + 8
        radius: 3
        color: S.ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
        Text {
            id: refusalText
            x: 4; y: 4; width: parent.width - 8
            text: root.refusal
            wrapMode: Text.Wrap
            color: "#ff6b5b"; font.family: "Asap"; font.pixelSize: 12
        }
    }
}
