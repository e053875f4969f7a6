// The options of the command line of an MQTT bridge: the broker, verbose output, the login, the
// three TLS files of the broker connection (typed or chosen in the platform's file dialog) and the
// agent network's security.
import QtQuick
import QtQuick.Controls
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo 1.0

Column {
    id: root
    property var config: null
    property var controller: null
    width: parent ? parent.width : 300
    spacing: 8

    // A labelled field written into the configuration when its editing ends.
    component Field: Column {
        id: field
        property alias label: caption.text
        property alias input: input
        property string value: ""
        signal committed(string text)
        width: root.width
        spacing: 2
        Text { id: caption; color: "white"; font.family: "Asap"; font.pixelSize: 13 }
        S.TextfieldSmallDark {
            id: input
            objectName: field.objectName + "Input"
            width: field.width; height: 24
            selectByMouse: true
            Binding on text { when: !input.activeFocus; value: field.value; restoreMode: Binding.RestoreNone }
            onEditingFinished: if (text !== field.value) field.committed(text)
        }
    }
    // A TLS file: its path typed, or chosen with the folder button.
    component FileField: Column {
        id: fileField
        property alias label: fileCaption.text
        property string value: ""
        signal committed(string text)
        width: root.width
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
                Binding on text { when: !pathInput.activeFocus; value: fileField.value; restoreMode: Binding.RestoreNone }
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
                defaultDirectory: root.controller ? root.controller.defaultSecurityDirectoryPath : ""
                onUrlChosen: function (path) { fileField.committed(path) }
            }
        }
    }

    Field {
        objectName: "broker"
        label: qsTr("Broker endpoint")
        value: root.config ? root.config.brokerEndpoint : ""
        onCommitted: function (text) { if (root.config) root.config.updateBrokerEndpoint(text) }
    }
    S.CheckboxDark {
        objectName: "verboseBox"
        text: qsTr("Verbose")
        checked: root.config ? root.config.isVerbose : false
        onToggled: if (root.config) root.config.markVerbose(checked)
    }
    S.CheckboxDark {
        objectName: "loginBox"
        text: qsTr("Username")
        checked: root.config ? root.config.useLogin : false
        onToggled: if (root.config) root.config.updateUseLogin(checked)
    }
    Field {
        objectName: "username"
        visible: root.config ? root.config.useLogin : false
        label: qsTr("Username")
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
        text: qsTr("Security")
        checked: root.config ? root.config.isBrokerSecurityActivated : false
        onToggled: if (root.config) root.config.updateisBrokerSecurityActivated(checked)
    }
    FileField {
        objectName: "keyStore"
        visible: root.config ? root.config.isBrokerSecurityActivated : false
        label: qsTr("Key store")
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
        label: qsTr("Trust store")
        value: root.config ? root.config.trustStorePath : ""
        onCommitted: function (text) { if (root.config) root.config.updateTrustStorePath(text) }
    }
    SecurityOptions {
        config: root.config
        controller: root.controller
        editorHasSecurity: NetworkConfiguration.isRuvideviSecurityActivated
        boxText: qsTr("Ruvidevi")
    }
}
