// The palette of a topic store: its topics (name, value type, delete; a new one added and ready to
// be named), whether it stores them in its database, the command line and the reason of the last
// failed start.
import QtQuick
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string startError: ""
    readonly property int headerHeight: 44
    // The value types a topic can take, in the order of their numbers (1 ...).
    readonly property var typeNames: ["INTEGER", "DOUBLE", "STRING", "BOOL", "IMPULSION", "DATA"]
    implicitWidth: 360
    implicitHeight: Math.min(560, headerHeight + 22 + Math.max(28, topics.contentHeight) + 40 + footer.height + 12)

    // Why a name typed for that topic cannot be kept, or "" when it can.
    function nameProblem(output, name) {
        if (name.trim().length === 0)
            return qsTr("Name is mandatory")
        if (root.controller && output && name !== output.name && root.controller.isTopicNameAlreadyUsed(name))
            return qsTr("This name is already used")
        return ""
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onAgentStartFailed(program, reason) { root.startError = reason }
    }
    Rectangle { anchors.fill: parent; color: S.ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg }
    Text {
        objectName: "title"
        x: 12; width: root.width - 24; height: root.headerHeight
        text: root.instance ? root.instance.name : qsTr("Topics")
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    Text {
        x: 12; y: root.headerHeight
        text: qsTr("Topics")
        color: "white"; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium
    }
    // Topics are edited for one running store at most.
    readonly property bool oneStoreAtMost: !instance || instance.numberOfRunningInstances <= 1
    Text {
        objectName: "severalStores"
        visible: !root.oneStoreAtMost
        x: 12; y: root.headerHeight + 22; width: root.width - 24; height: 28
        text: qsTr("Topics configuration available only for one instance")
        color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 13; wrapMode: Text.Wrap
    }
    ListView {
        id: topics
        objectName: "topics"
        visible: root.oneStoreAtMost
        x: 8; y: root.headerHeight + 22; width: root.width - 16
        height: Math.max(28, Math.min(contentHeight, 300))
        spacing: 4; clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.instance ? root.instance.agentOutputs : null
        delegate: Item {
            id: row
            required property var model
            required property int index
            readonly property var output: model.qtObject
            objectName: "topicRow_" + index
            width: topics.width; height: 24
            // A topic of the running store is renamed through it; others only while it is stopped.
            readonly property bool editable: !(root.instance && root.instance.agentIsRunning) || !(output && output.isInRunningInstance)
            function focusName() { nameField.forceActiveFocus() }

            HoverHandler { id: hover }
            S.TextfieldSmallDark {
                id: nameField
                objectName: "nameField"
                width: row.width - typeBox.width - 36; height: 24
                enabled: row.editable
                selectByMouse: true
                readonly property string problem: root.nameProblem(row.output, text)
                acceptInput: problem.length === 0
                errorMessage.text: problem
                Binding on text { when: !nameField.activeFocus; value: row.output ? row.output.name : "" }
                onEditingFinished: {
                    if (problem.length === 0 && root.controller && row.output && text !== row.output.name)
                        root.controller.updateTopicName(row.output, text)
                }
            }
            S.ComboboxSmallDark {
                id: typeBox
                objectName: "typeBox"
                x: nameField.width + 4; width: 110; height: 24
                model: root.typeNames
                currentIndex: row.output ? row.output.valueType - 1 : -1
                onActivated: function (index) {
                    if (root.controller && row.output && index + 1 !== row.output.valueType)
                        root.controller.updateTopicType(row.output, index + 1)
                }
            }
            S.ButtonIconDark {
                objectName: "deleteButton"
                visible: hover.hovered
                x: row.width - 24; width: 24; height: 24
                text: "\uE809"
                onClicked: if (root.controller && row.output) root.controller.deleteTopic(row.output)
            }
        }
    }
    S.ButtonTextDark {
        id: createButton
        objectName: "createButton"
        visible: root.oneStoreAtMost
        x: 8; y: topics.y + topics.height + 8; width: root.width - 16; height: 24
        text: qsTr("Add a topic")
        horizontalAlignment: Text.AlignHCenter
        onClicked: {
            if (!root.controller)
                return
            root.controller.createTopic()
            topics.positionViewAtEnd()
            var last = topics.itemAtIndex(topics.count - 1)
            if (last)
                last.focusName()
        }
    }
    Column {
        id: footer
        x: 12; y: createButton.y + createButton.height + 12; width: root.width - 24
        spacing: 6
        S.CheckboxDark {
            objectName: "cassandraBox"
            text: qsTr("Cassandra")
            checked: root.config ? root.config.isCassandraActivated : false
            onToggled: if (root.config) root.config.updateIsCassandraActivated(checked)
        }
        Column {
            objectName: "broker"
            visible: root.config ? root.config.isCassandraActivated : false
            width: parent.width
            spacing: 2
            Text { text: qsTr("Broker endpoint"); color: "white"; font.family: "Asap"; font.pixelSize: 13 }
            S.TextfieldSmallDark {
                id: brokerInput
                objectName: "brokerInput"
                width: parent.width; height: 24
                selectByMouse: true
                Binding on text { when: !brokerInput.activeFocus; value: root.config ? root.config.brokerEndpoint : "" }
                onEditingFinished: if (root.config && text !== root.config.brokerEndpoint) root.config.updateBrokerEndpoint(text)
            }
        }
        S.CheckboxDark {
            objectName: "verboseBox"
            text: qsTr("Verbose")
            checked: root.config ? root.config.isVerbose : false
            onToggled: if (root.config) root.config.markVerbose(checked)
        }
        Text {
            objectName: "commandLine"
            visible: text.length > 0
            width: parent.width
            wrapMode: Text.WrapAnywhere
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
            text: !root.config ? "" : (root.config.displayedCommandLine !== undefined ? root.config.displayedCommandLine
                                                                                      : root.config.commandLine)
        }
        Text {
            objectName: "startError"
            visible: root.startError.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            color: "#ff6b5b"
            text: root.startError
        }
    }
}
