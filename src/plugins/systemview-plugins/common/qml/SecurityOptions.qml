// The agent network's security for one command line: "Ruvidevi security" with, while it is on, the
// agent's private certificate (a file) and the directory of the public certificates, chosen in the
// platform's dialogs on the editor's machine or typed for another host. A warning shows while the
// line asks for security that the editor's own network settings do not have.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls as Q
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0
import RuvideviArbelo 1.0
import ZkQuick 1.0

Column {
    id: root
    property var config: null
    property var controller: null
    property bool editable: true
    // The check box's text ("Ruvidevi" on some members).
    property string boxText: qsTr("Ruvidevi security")
    readonly property bool activated: config ? config.isRuvideviSecurityActivated : false
    // Whether the editor's own network security is there: configured (the gateways), or activated
    // (the topic store and the MQTT bridge set it so).
    property bool editorHasSecurity: NetworkConfiguration.isRuvideviSecurityConfigured
    readonly property bool editorLacksSecurity: activated && !editorHasSecurity
    width: parent ? parent.width : 300
    spacing: 8

    // The check box: the design's dark one, as in the palettes, or the Quick controls' one, for a
    // page whose other check boxes are of that kind.
    property bool plainCheckBox: false
    function _toggled(checked) {
        if (root.config)
            root.config.updateIsRuvideviSecurityActivated(checked)
    }

    Item {
        width: root.width; height: securityBox.height
        Loader {
            id: securityBox
            sourceComponent: root.plainCheckBox ? plainBox : darkBox
        }
        Component {
            id: darkBox
            S.CheckboxDark {
                objectName: "securityBox"
                text: root.boxText
                enabled: root.editable
                checked: root.activated
                onToggled: root._toggled(checked)
            }
        }
        Component {
            id: plainBox
            Q.CheckBox {
                objectName: "securityBox"
                text: root.boxText
                enabled: root.editable
                checked: root.activated
                onToggled: root._toggled(checked)
            }
        }
        Image {
            id: warning
            objectName: "securityWarning"
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            source: "qrc:/resources/svg/icon/warning.svg"
            opacity: root.editorLacksSecurity ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            HoverHandler { id: warningHover; enabled: root.editorLacksSecurity }
            // The toolkit's shared tooltip, at the image's left (6 px from it), centred on it.
            ZkSharedTooltip.visible: warningHover.hovered
            ZkSharedTooltip.delay: 300
            ZkSharedTooltip.text: qsTr("Arbelo security is not configured")
            ZkSharedTooltip.horizontalAlignment: Qt.AlignLeft
            ZkSharedTooltip.horizontalAlignmentOffset: -6
            ZkSharedTooltip.verticalAlignment: Qt.AlignVCenter
        }
    }
    Column {
        objectName: "certificates"
        x: 30; width: root.width - 30
        spacing: 8
        visible: root.activated
        height: visible ? implicitHeight : 0
        DarkCertificateInput {
            objectName: "privateCertificateInput"
            width: parent.width
            label: qsTr("Private agent certificate")
            placeholderText: qsTr("Choose a certificate...")
            isOnLocalMachine: root.config ? root.config.isOnLocalMachine : true
            currentURL: root.config ? root.config.privateAgentCertificateFilePath : ""
            readOnly: !root.editable
            fileDialogDirectory: root.controller ? root.controller.defaultSecurityDirectoryPath : ""
            onUrlChosen: (url) => { if (root.config) root.config.updatePrivateAgentCertificateFilePath(url) }
        }
        DarkCertificateInput {
            objectName: "publicCertificatesInput"
            width: parent.width
            label: qsTr("Public certificates directory")
            placeholderText: qsTr("Choose certificates directory...")
            onlyDirectory: true
            isOnLocalMachine: root.config ? root.config.isOnLocalMachine : true
            currentURL: root.config ? root.config.publicCertificatesDirectoryPath : ""
            readOnly: !root.editable
            fileDialogDirectory: root.controller ? root.controller.defaultSecurityDirectoryPath : ""
            onUrlChosen: (url) => { if (root.config) root.config.updatePublicCertificatesDirectoryPath(url) }
        }
        Item { width: 1; height: 8 }
    }
}
