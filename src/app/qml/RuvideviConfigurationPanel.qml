import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import ZkQuick 1.0 as Zk

// The network configuration panel under the header: device, port, security and broker. Every
// change disconnects the editor agent first when it is connected, then stores the value (the
// network configuration keeps it in the settings).
Rectangle {
    id: root
    objectName: "networkConfigurationPanel"

    width: 329
    height: column.implicitHeight + 24
    color: ArbeloTheme.grey6
    radius: 3
    clip: true

    function _disconnectFirst() {
        if (NetworkConfiguration.isConnected)
            NetworkConfiguration.disconnectFromRuvidevi()
    }

    // The wheel stays in the panel.
    MouseArea {
        anchors.fill: parent
        onWheel: function (wheel) { wheel.accepted = true }
    }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        Text {
            text: qsTr("Network device")
            font: ArbeloTheme.labelTextFont
            color: ArbeloTheme.listTextNormal
        }
        DarkComboBox {
            id: deviceCombo
            objectName: "networkDeviceComboBox"
            width: parent.width
            model: NetworkConfiguration.availableNetworkDevices
            placeholderText: NetworkConfiguration.availableNetworkDevices.length === 0
                             ? qsTr("No device available") : qsTr("Select a network device")
            currentIndex: NetworkConfiguration.availableNetworkDevices.indexOf(NetworkConfiguration.currentNetworkDevice)
            onActivated: function (index) {
                const device = NetworkConfiguration.availableNetworkDevices[index]
                if (device !== undefined && device !== "" && device !== NetworkConfiguration.currentNetworkDevice) {
                    root._disconnectFirst()
                    NetworkConfiguration.currentNetworkDevice = device
                }
                root.forceActiveFocus()
            }
        }

        Text {
            text: qsTr("Port")
            font: ArbeloTheme.labelTextFont
            color: ArbeloTheme.listTextNormal
        }
        DarkTextField {
            id: portField
            objectName: "networkPortField"
            width: 120
            placeholderText: "5670"
            validator: IntValidator { bottom: 1; top: 65535 }
            // The current port while not being edited.
            text: activeFocus ? text : NetworkConfiguration.currentPort
            onActiveFocusChanged: {
                if (activeFocus)
                    return
                if (acceptableInput && text !== "" && Number(text) !== NetworkConfiguration.currentPort) {
                    root._disconnectFirst()
                    NetworkConfiguration.currentPort = Number(text)
                }
                text = Qt.binding(function () { return portField.activeFocus ? portField.text : NetworkConfiguration.currentPort })
            }
            Keys.onReturnPressed: root.forceActiveFocus()
            Keys.onEnterPressed: root.forceActiveFocus()
        }
        Text {
            objectName: "networkPortError"
            visible: portField.text !== "" && !portField.acceptableInput
            text: qsTr("Invalid port")
            font: ArbeloTheme.labelTextFont
            color: ArbeloTheme.error
        }

        CheckBox {
            objectName: "securityCheckBox"
            defaultTextColor: ArbeloTheme.listTextNormal
            text: qsTr("Security")
            checked: NetworkConfiguration.isRuvideviSecurityActivated
            onToggled: {
                root._disconnectFirst()
                NetworkConfiguration.isRuvideviSecurityActivated = checked
                if (!checked) {
                    NetworkConfiguration.privateCertificateFilePath = ""
                    NetworkConfiguration.publicCertificatesDirPath = ""
                }
            }
        }
        Column {
            visible: NetworkConfiguration.isRuvideviSecurityActivated
            width: parent.width
            spacing: 6
            leftPadding: 8
            DarkCertificateInput {
                objectName: "privateCertificateInput"
                width: parent.width - 8
                label: qsTr("Arbelo private certificate")
                placeholderText: qsTr("Choose a certificate...")
                currentURL: NetworkConfiguration.privateCertificateFilePath
                fileDialogDirectory: NetworkConfiguration.defaultSecurityDirPath
                onUrlChosen: function (url) {
                    root._disconnectFirst()
                    NetworkConfiguration.privateCertificateFilePath = url
                }
            }
            Row {
                spacing: 6
                DarkCertificateInput {
                    objectName: "publicCertificatesInput"
                    width: root.width - 24 - 8 - 26
                    label: qsTr("Public certificates directory")
                    placeholderText: qsTr("Choose certificates directory...")
                    onlyDirectory: true
                    currentURL: NetworkConfiguration.publicCertificatesDirPath
                    fileDialogDirectory: NetworkConfiguration.defaultSecurityDirPath
                    onUrlChosen: function (url) {
                        root._disconnectFirst()
                        NetworkConfiguration.publicCertificatesDirPath = url
                    }
                }
                Text {
                    objectName: "publicCertificatesWarning"
                    anchors.bottom: parent.bottom
                    visible: NetworkConfiguration.privateCertificateFilePath !== ""
                             && NetworkConfiguration.publicCertificatesDirPath === ""
                    text: "\u26A0"
                    font.pixelSize: 18
                    color: ArbeloTheme.orange1
                    HoverHandler { id: warningHover }
                    Zk.ZkSharedTooltip.visible: warningHover.hovered
                    Zk.ZkSharedTooltip.text: qsTr("Path to public certificates is mandatory")
                }
            }
        }

        CheckBox {
            objectName: "brokerCheckBox"
            defaultTextColor: ArbeloTheme.listTextNormal
            text: qsTr("Broker")
            checked: NetworkConfiguration.isBrokerActivated
            onToggled: {
                root._disconnectFirst()
                NetworkConfiguration.isBrokerActivated = checked
            }
        }
        Column {
            visible: NetworkConfiguration.isBrokerActivated
            width: parent.width
            spacing: 6
            leftPadding: 8
            Text {
                text: qsTr("Endpoint")
                font: ArbeloTheme.labelTextFont
                color: ArbeloTheme.listTextNormal
            }
            DarkTextField {
                objectName: "brokerEndpointField"
                width: parent.width - 8
                readOnly: true
                text: NetworkConfiguration.brokerEndpoint
            }
            Text {
                text: qsTr("Broker address")
                font: ArbeloTheme.labelTextFont
                color: ArbeloTheme.listTextNormal
            }
            DarkTextField {
                id: brokerAddressField
                objectName: "brokerAddressField"
                width: parent.width - 8
                placeholderText: "tcp://ip_address:port"
                property bool valid: NetworkConfiguration.isValidTCPURL(text)
                onTextEdited: valid = NetworkConfiguration.isValidTCPURL(text)
                text: activeFocus ? text : NetworkConfiguration.brokerAddress
                onActiveFocusChanged: {
                    if (activeFocus)
                        return
                    if (valid && text !== NetworkConfiguration.brokerAddress) {
                        root._disconnectFirst()
                        NetworkConfiguration.updateBrokerAddress(text)
                    }
                    text = Qt.binding(function () { return brokerAddressField.activeFocus ? brokerAddressField.text : NetworkConfiguration.brokerAddress })
                }
                Keys.onReturnPressed: root.forceActiveFocus()
                Keys.onEnterPressed: root.forceActiveFocus()
            }
            Text {
                objectName: "brokerAddressError"
                visible: brokerAddressField.text !== "" && !brokerAddressField.valid
                text: qsTr("Invalid address (ip_address:port)")
                font: ArbeloTheme.labelTextFont
                color: ArbeloTheme.error
            }
            CheckBox {
                objectName: "serveAsBrokerCheckBox"
            defaultTextColor: ArbeloTheme.listTextNormal
                text: qsTr("Serve as broker")
                checked: NetworkConfiguration.serveAsBroker
                onToggled: {
                    root._disconnectFirst()
                    NetworkConfiguration.serveAsBroker = checked
                }
            }
            Row {
                visible: NetworkConfiguration.isRuvideviSecurityActivated && !NetworkConfiguration.serveAsBroker
                spacing: 6
                DarkCertificateInput {
                    objectName: "brokerCertificateInput"
                    width: root.width - 24 - 8 - 26
                    label: qsTr("Broker public certificate")
                    placeholderText: qsTr("Choose a certificate...")
                    currentURL: NetworkConfiguration.brokerPublicCertificate
                    fileDialogDirectory: NetworkConfiguration.defaultSecurityDirPath
                    onUrlChosen: function (url) {
                        root._disconnectFirst()
                        NetworkConfiguration.brokerPublicCertificate = url
                    }
                }
                Text {
                    anchors.bottom: parent.bottom
                    visible: NetworkConfiguration.brokerPublicCertificate === ""
                    text: "\u26A0"
                    font.pixelSize: 18
                    color: ArbeloTheme.orange1
                    HoverHandler { id: brokerWarningHover }
                    Zk.ZkSharedTooltip.visible: brokerWarningHover.hovered
                    Zk.ZkSharedTooltip.text: qsTr("A public certificate must be provided for the broker")
                }
            }
        }
    }
}
