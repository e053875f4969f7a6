// An FMU wrapper in a system view: the framework's look of a class instance without trigger points
// or children, and a drop area over its background that takes one folder of an unpacked unit dragged
// from outside the editor (the look's drop highlight shown while such a folder is over it; more than
// one address, or one that is no unit's folder, is refused). A unit refused because another agent of
// the view has its model's name says so in a message box centred on the item, closed with its OK
// button.
import QtQuick
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S

ClassInstanceViewItem_NoTrigger_NoChildren {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string refusal: ""
    forceShowDropTargetOverlay: dropArea.takesIt

    Connections {
        target: root.config
        ignoreUnknownSignals: true
        function onAgentAlreadyExists(agentName) {
            root.refusal = qsTr("An agent with the name %1 already exists.\nImport cancelled").arg(agentName)
        }
    }

    DropArea {
        id: dropArea
        objectName: "fmuDropArea"
        anchors.fill: root.backgroundItem
        keys: ["text/uri-list"]
        property bool countError: false
        property bool typeError: false
        readonly property bool takesIt: containsDrag && !countError && !typeError
        onEntered: function (drag) {
            // Only folders dragged from outside the editor.
            countError = drag.urls.length > 1
            typeError = !countError && (drag.source !== null || !root.controller
                                        || root.instance.agentIsRunning || !root.controller.canOpenAllUrls(drag.urls))
            // The finer match: some of the addresses is a unit's folder.
            drag.accepted = !countError && !typeError && root.controller.canOpenAtLeastOneUrl(drag.urls)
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
    // The message box: 400 wide, centred on the item, above what surrounds it.
    Rectangle {
        id: refusalBox
        objectName: "refusalBox"
        visible: root.refusal.length > 0
        z: 100
        width: 400; height: refusalText.implicitHeight + okButton.height + 36
        x: (root.width - width) / 2; y: (root.height - height) / 2
        radius: 6
        color: S.ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
        border.width: 1
        border.color: S.ArbeloUISketchTheme.ombGreyGrey6
        // The box takes the clicks that land on it.
        MouseArea { anchors.fill: parent }
        Text {
            id: refusalText
            objectName: "refusal"
            x: 16; y: 14; width: parent.width - 32
            text: root.refusal
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "white"; font.family: "Asap"; font.pixelSize: 14
        }
        S.ButtonTextDark {
            id: okButton
            objectName: "refusalOk"
            anchors.horizontalCenter: parent.horizontalCenter
            y: refusalText.y + refusalText.implicitHeight + 10
            width: 80; height: 24
            text: qsTr("OK")
            onClicked: root.refusal = ""
        }
    }
}
