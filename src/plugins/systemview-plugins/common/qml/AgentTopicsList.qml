// The topics of an agent that relays topics (topic store, MQTT bridge): one row per topic (with
// withTypes its value type, its name, a delete button under the mouse), and a button that adds one
// ready to be named. With more than one running agent of the instance (a recorder replaying it
// counts), a notice instead: topics are edited for one agent at most.
import QtQuick
import QtQuick.Controls
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    property bool withTypes: true
    // Whether a topic can be deleted while the agent runs.
    property bool deletesWhileRunning: true
    readonly property var controller: instance ? instance.controller : null
    // The value types a topic can take, in the order of their numbers (1 ...).
    readonly property var typeNames: ["INTEGER", "DOUBLE", "STRING", "BOOL", "IMPULSION", "DATA"]
    readonly property bool oneAgentAtMost: !instance || instance.numberOfRunningInstances <= 1
    implicitHeight: createButton.y + createButton.height + 8

    // Why a name typed for that topic cannot be kept, or "" when it can.
    function nameProblem(output, name) {
        // (A name of blanks counts as none: written into --topics, whose words are split at
        // blanks, it would break the list.)
        if (name.trim().length === 0)
            return qsTr("Name is mandatory")
        if (root.controller && output && name !== output.name && root.controller.isTopicNameAlreadyUsed(name))
            return qsTr("This name is already used")
        return ""
    }

    Text {
        objectName: "severalAgents"
        visible: !root.oneAgentAtMost
        x: 12; y: 8; width: root.width - 24; height: 28
        text: qsTr("Topics configuration available only for one instance")
        color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 13; wrapMode: Text.Wrap
    }
    ListView {
        id: topics
        objectName: "topics"
        visible: root.oneAgentAtMost
        x: 8; y: 8; width: root.width - 16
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
            S.ComboboxSmallDark {
                id: typeBox
                objectName: "typeBox"
                visible: root.withTypes
                width: root.withTypes ? 110 : 0; height: 24
                model: root.typeNames
                currentIndex: row.output ? row.output.valueType - 1 : -1
                onActivated: function (index) {
                    if (root.controller && row.output && index + 1 !== row.output.valueType)
                        root.controller.updateTopicType(row.output, index + 1)
                }
            }
            S.TextfieldSmallDark {
                id: nameField
                objectName: "nameField"
                x: root.withTypes ? typeBox.width + 4 : 0
                width: row.width - x - 28; height: 24
                // A topic that cannot be renamed now is disabled; a name being typed when that
                // happens is given up (the field shows the topic's name again).
                enabled: row.editable
                // (Else the focus would come back to it once it is enabled again.)
                onEnabledChanged: if (!enabled) focus = false
                selectByMouse: true
                validator: ArbeloValidators.ioName
                readonly property string problem: root.nameProblem(row.output, text)
                acceptInput: problem.length === 0
                errorMessage.text: problem
                // While focused the field keeps what it shows: restoring would put back the
                // empty text it had before the name was first bound.
                Binding on text { when: !nameField.activeFocus; value: row.output ? row.output.name : ""; restoreMode: Binding.RestoreNone }
                // A name confirmed, changed or not, is committed (a taken one gets the first free
                // suffix): a topic added while the agent runs reaches it that way, also under the
                // name it was given. Escape cancels the edit (and is taken: the view would close
                // the palette, the field leaving with the typed name).
                property bool cancelled: false
                Keys.onEscapePressed: { cancelled = true; focus = false }
                onActiveFocusChanged: if (activeFocus) cancelled = false
                onEditingFinished: {
                    if (!cancelled && enabled && text.trim().length > 0 && root.controller && row.output)
                        root.controller.updateTopicName(row.output, text)
                }
            }
            S.ButtonIconDark {
                objectName: "deleteButton"
                visible: hover.hovered && (root.deletesWhileRunning || !(root.instance && root.instance.agentIsRunning))
                x: row.width - 24; width: 24; height: 24
                text: "\uE809"
                onClicked: if (root.controller && row.output) root.controller.deleteTopic(row.output)
            }
        }
    }
    S.ButtonTextDark {
        id: createButton
        objectName: "createButton"
        visible: root.oneAgentAtMost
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
}
