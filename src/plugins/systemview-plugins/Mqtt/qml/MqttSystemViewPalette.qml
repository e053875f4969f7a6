// The palette of an MQTT bridge: the broker, the login, the three TLS files (typed or chosen in the
// platform's file dialog), the topics, and the command line with its secrets masked.
import QtQuick
import QtQuick.Controls
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    property string startError: ""
    readonly property int headerHeight: 44
    implicitWidth: 380
    implicitHeight: content.y + content.height + 12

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
        text: root.instance ? root.instance.name : qsTr("MQTT")
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }

    // A labelled field written into the configuration when its editing ends.
    component Field: Column {
        id: field
        property alias label: caption.text
        property alias input: input
        property string value: ""
        signal committed(string text)
        width: content.width
        spacing: 2
        Text { id: caption; color: "white"; font.family: "Asap"; font.pixelSize: 13 }
        S.TextfieldSmallDark {
            id: input
            objectName: field.objectName + "Input"
            width: field.width; height: 24
            selectByMouse: true
            Binding on text { when: !input.activeFocus; value: field.value }
            onEditingFinished: if (text !== field.value) field.committed(text)
        }
    }
    // A TLS file: its path typed, or chosen with the folder button.
    component FileField: Column {
        id: fileField
        property alias label: fileCaption.text
        property string value: ""
        signal committed(string text)
        width: content.width
        spacing: 2
        Text { id: fileCaption; color: "white"; font.family: "Asap"; font.pixelSize: 13 }
        Item {
            width: fileField.width; height: 24
            S.TextfieldSmallDark {
                id: pathInput
                objectName: fileField.objectName + "Input"
                width: parent.width - 28; height: 24
                selectByMouse: true
                placeholderText: qsTr("Path of the file")
                Binding on text { when: !pathInput.activeFocus; value: fileField.value }
                onEditingFinished: if (text !== fileField.value) fileField.committed(text)
            }
            S.ButtonIconDark {
                objectName: fileField.objectName + "Chooser"
                x: parent.width - 24; width: 24; height: 24
                text: OmbarbeloFont.iconFolder
                onClicked: dialog.open()
            }
            FileDialogSystem {
                id: dialog
                title: fileCaption.text
                onUrlChosen: function (path) { fileField.committed(path) }
            }
        }
    }

    Column {
        id: content
        x: 12; y: root.headerHeight; width: root.width - 24
        spacing: 8
        Field {
            objectName: "broker"
            label: qsTr("Broker (host:port)")
            value: root.config ? root.config.brokerEndpoint : ""
            onCommitted: function (text) { if (root.config) root.config.updateBrokerEndpoint(text) }
        }
        S.CheckboxDark {
            objectName: "loginBox"
            text: qsTr("Log in")
            checked: root.config ? root.config.useLogin : false
            onToggled: if (root.config) root.config.updateUseLogin(checked)
        }
        Field {
            objectName: "username"
            visible: root.config ? root.config.useLogin : false
            label: qsTr("User name")
            value: root.config ? root.config.username : ""
            onCommitted: function (text) { if (root.config) root.config.updateUsername(text) }
        }
        Field {
            objectName: "password"
            visible: root.config ? root.config.useLogin : false
            label: qsTr("Password")
            input.echoMode: TextInput.Password
            value: root.config ? root.config.password : ""
            onCommitted: function (text) { if (root.config) root.config.updatePassword(text) }
        }
        S.CheckboxDark {
            objectName: "tlsBox"
            text: qsTr("Secure the connection (TLS)")
            checked: root.config ? root.config.isBrokerSecurityActivated : false
            onToggled: if (root.config) root.config.updateisBrokerSecurityActivated(checked)
        }
        FileField {
            objectName: "keyStore"
            visible: root.config ? root.config.isBrokerSecurityActivated : false
            label: qsTr("Certificate")
            value: root.config ? root.config.keyStoreFilePath : ""
            onCommitted: function (text) { if (root.config) root.config.updateKeyStoreFilePath(text) }
        }
        FileField {
            objectName: "privateKey"
            visible: root.config ? root.config.isBrokerSecurityActivated : false
            label: qsTr("Private key")
            value: root.config ? root.config.privateKeyFilePath : ""
            onCommitted: function (text) { if (root.config) root.config.updatePrivateKeyFilePath(text) }
        }
        FileField {
            objectName: "trustStore"
            visible: root.config ? root.config.isBrokerSecurityActivated : false
            label: qsTr("Certificate authority")
            value: root.config ? root.config.trustStorePath : ""
            onCommitted: function (text) { if (root.config) root.config.updateTrustStorePath(text) }
        }
        Text {
            text: qsTr("Topics")
            color: "white"; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium
        }
        Text {
            objectName: "severalBridges"
            visible: !topics.visible
            width: content.width
            text: qsTr("Topics configuration available only for one instance")
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 13; wrapMode: Text.Wrap
        }
        ListView {
            id: topics
            objectName: "topics"
            visible: !root.instance || root.instance.numberOfRunningInstances <= 1
            width: content.width
            height: Math.max(24, Math.min(contentHeight, 200))
            spacing: 4; clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.instance ? root.instance.agentOutputs : null
            delegate: Item {
                id: row
                required property var model
                required property int index
                readonly property var output: model.qtObject
                width: topics.width; height: 24
                readonly property bool running: root.instance ? root.instance.agentIsRunning : false
                function focusName() { nameField.forceActiveFocus() }
                HoverHandler { id: hover }
                S.TextfieldSmallDark {
                    id: nameField
                    objectName: "nameField"
                    width: row.width - 28; height: 24
                    // A topic of the running bridge keeps its name.
                    enabled: !row.running || !(row.output && row.output.isInRunningInstance)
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
                S.ButtonIconDark {
                    objectName: "deleteButton"
                    visible: hover.hovered && !row.running
                    x: row.width - 24; width: 24; height: 24
                    text: "\uE809"
                    onClicked: if (root.controller && row.output) root.controller.deleteTopic(row.output)
                }
            }
        }
        S.ButtonTextDark {
            objectName: "createButton"
            visible: topics.visible
            width: content.width; height: 24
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
        Text {
            objectName: "commandLine"
            visible: text.length > 0
            width: content.width
            wrapMode: Text.WrapAnywhere
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
            text: root.config ? root.config.displayedCommandLine : ""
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
