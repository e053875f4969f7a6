import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.Conflicts 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import "Misc"

// The conflicts window: what differs between an instance's library class and the definition of
// one running agent; the ticked differences are applied to the class as one undo step.
ArbeloModuleItem {
    id: root
    readonly property var module: arbeloModule
    readonly property var instance: module ? module.instance : null
    readonly property var agent: module ? module.runningAgentInfo : null
    readonly property var encountered: module ? module.encounteredAgentInfo : null
    readonly property string commandLine: encountered && encountered.commandLine ? encountered.commandLine : ""
    // Shown and copied with its secrets masked; the stored line keeps them for starting the agent.
    readonly property string shownCommandLine: ArbeloUtils.maskedCommandLine(commandLine)

    windowTitle: qsTr("Conflicts")
    windowColor: "white"
    windowWidth: 840; windowHeight: 600
    windowMinimumWidth: 320; windowMinimumHeight: 240

    // The apply button's action: only while some rows are ticked.
    function applyTicked() {
        if (root.module && root.module.canApplyToLibrary)
            root.module.applyToLibrary()
    }

    Rectangle {
        id: header
        objectName: "conflictsHeader"
        width: parent.width; height: 158
        color: ArbeloTheme.grey1
        Column {
            x: 16; y: 12; spacing: 6; width: parent.width - 32
            Row {
                objectName: "conflictsTitle"
                spacing: 8
                Text { text: "\u26A0"; font.pixelSize: 20; color: ArbeloTheme.orange2 }
                Text { text: qsTr("CONFLICTS REPORT"); font.pixelSize: 20; font.bold: true; color: ArbeloTheme.grey8 }
            }
            Row {
                objectName: "instanceRow"
                visible: root.instance !== null
                spacing: 8
                // The instance's own colour and icon, as the view draws them.
                Item {
                    width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter
                    I.UIConflictsColorIcon {
                        objectName: "instanceColorIcon"
                        anchors.centerIn: parent
                        scale: 1.5
                        currentColor: root.instance ? root.instance.color : SystemDocumentColor.GREY
                        currentIcon: root.instance ? root.instance.icon : SystemDocumentIcon.ICON_CLASS
                    }
                }
                Text { text: root.instance ? root.instance.name : ""; font.pixelSize: 15; font.bold: true; textFormat: Text.PlainText }
                Rectangle {
                    objectName: "openInLibrary"
                    width: openText.implicitWidth + 16; height: 22; radius: 3; color: ArbeloTheme.grey3
                    Text { id: openText; anchors.centerIn: parent; text: qsTr("Open in Library"); font.pixelSize: 12 }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (root.instance) PluginManager.openPrimaryExtensionWith(ReservedExtensions.library, root.instance)
                    }
                }
            }
            Text {
                objectName: "classLine"
                readonly property string className: root.instance && root.instance.classObject
                                                    ? root.instance.classObject.fullyQualifiedName : ""
                visible: className.length > 0
                text: qsTr("conflicts with %1").arg(className)
                font.pixelSize: 13
            }
            Text {
                objectName: "agentLine"
                visible: root.agent !== null
                text: root.agent ? (root.agent.hostname + "  " + root.agent.ipAddress + "  " + root.agent.agentUuid) : ""
                font.pixelSize: 12; color: ArbeloTheme.grey6; textFormat: Text.PlainText
            }
            Rectangle {
                objectName: "commandLine"
                visible: root.commandLine.length > 0
                width: parent.width; height: 24; color: "white"; border.color: ArbeloTheme.grey3
                TextEdit {
                    id: commandLineText
                    objectName: "commandLineText"
                    anchors.fill: parent; anchors.margins: 4
                    readOnly: true; text: root.shownCommandLine; font.pixelSize: 11; font.family: "monospace"
                    selectByMouse: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: { commandLineText.selectAll(); commandLineText.copy(); copied.visible = true; copiedTimer.restart() }
                }
                Text { id: copied; visible: false; anchors.right: parent.right; anchors.rightMargin: 6
                       anchors.verticalCenter: parent.verticalCenter; text: qsTr("Copied"); color: ArbeloTheme.orange3 }
                Timer { id: copiedTimer; interval: 1200; onTriggered: copied.visible = false }
            }
        }
    }

    ListView {
        id: list
        objectName: "conflictsList"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: footer.top; margins: 16 }
        clip: true
        spacing: 10
        model: root.module ? root.module.conflicts : null
        section.property: "section"
        section.delegate: SectionButton { title: section }
        delegate: BaseConflictContainer {
            width: ListView.view.width
            conflictsModule: root.module
            conflict: model.QtObject
            source: root.module ? root.module.getBlockUrlForConflict(model.QtObject) : ""
        }
    }

    Text {
        anchors.centerIn: list
        visible: list.count === 0
        text: qsTr("No conflict.")
        font.pixelSize: 16; color: ArbeloTheme.grey5
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 56; color: ArbeloTheme.grey1
        Rectangle {
            id: applyButton
            objectName: "applyButton"
            readonly property bool enabled_: root.module ? root.module.canApplyToLibrary : false
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 180; height: 34; radius: 4
            color: enabled_ ? ArbeloTheme.orange2 : ArbeloTheme.grey3
            Text { anchors.centerIn: parent; text: qsTr("Apply to library"); font.pixelSize: 14; font.bold: true
                   color: applyButton.enabled_ ? "white" : ArbeloTheme.grey5 }
            MouseArea { anchors.fill: parent; enabled: applyButton.enabled_; onClicked: root.applyTicked() }
        }
    }
}
