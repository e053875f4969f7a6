// The options of the command line of an MQTT bridge: the broker, verbose output, the login, the
// three TLS files of the broker connection (typed or chosen in the platform's file dialog) and the
// agent network's security. A typed value is written when its field is left, unless Escape
// cancelled the edit.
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

    // A TLS file: its path typed, or chosen with the folder button.
    component FileField: OptionField {
        id: fileField
        width: root.width
        input.placeholderText: qsTr("Path of the file")
        trailingWidth: 28
        lineData: [
            S.ButtonIconDark {
                objectName: fileField.objectName + "Chooser"
                x: fileField.width - 24; width: 24; height: 24
                text: OmbarbeloFont.iconFolder
                onClicked: dialog.open()
            },
            FileDialogSystem {
                id: dialog
                title: fileField.label
                defaultDirectory: root.controller ? root.controller.defaultSecurityDirectoryPath : ""
                onUrlChosen: function (path) { fileField.committed(path) }
            }
        ]
    }

    OptionField {
        objectName: "broker"
        width: root.width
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
    OptionField {
        objectName: "username"
        width: root.width
        visible: root.config ? root.config.useLogin : false
        label: qsTr("Username")
        value: root.config ? root.config.username : ""
        onCommitted: function (text) { if (root.config) root.config.updateUsername(text) }
    }
    OptionField {
        objectName: "password"
        width: root.width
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
