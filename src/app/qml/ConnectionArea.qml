import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import ZkQuick 1.0 as Zk

// The header's connection to the network: "CONNECT" while it can connect, the switch (following
// the editor agent's state), and the button telling the device and port (or what is missing)
// that opens and closes the network configuration panel.
Item {
    id: root
    objectName: "connectionArea"

    // True while the network configuration panel is open.
    property bool configOpened: false
    // The user flipped the switch.
    signal connectToggleFlicked(bool value)

    // With the broker off, a network device is chosen; with it on, its endpoint and address are
    // set.
    readonly property bool connectable: NetworkConfiguration.isBrokerActivated
                                        ? NetworkConfiguration.brokerEndpoint !== "" && NetworkConfiguration.brokerAddress !== ""
                                        : NetworkConfiguration.currentNetworkDevice !== ""
    readonly property bool brokerNotConfigured: NetworkConfiguration.isBrokerActivated
                                                && (NetworkConfiguration.brokerEndpoint === "" || NetworkConfiguration.brokerAddress === "")

    function switchOffConnection() { connectionSwitch.checked = false }

    // The connection's state, told while the pointer rests on "CONNECT" or on the switch.
    readonly property string where: NetworkConfiguration.isBrokerActivated
                                    ? qsTr("through the broker %1").arg(NetworkConfiguration.brokerAddress)
                                    : qsTr("on %1, port %2").arg(NetworkConfiguration.currentNetworkDevice).arg(NetworkConfiguration.currentPort)
    readonly property string stateText: NetworkConfiguration.isConnected ? qsTr("Connected %1").arg(where)
                                        : brokerNotConfigured ? qsTr("Not connected: configure the broker first")
                                        : !connectable ? qsTr("Not connected: select a network device first")
                                        : qsTr("Not connected: switch on to connect %1").arg(where)
    component StateTooltipZone: Item {
        HoverHandler { id: zoneHover }
        Zk.ZkSharedTooltip.visible: zoneHover.hovered
        Zk.ZkSharedTooltip.delay: 500
        Zk.ZkSharedTooltip.text: root.stateText
        Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
        Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
    }

    implicitWidth: connectLabel.width + 8 + area.width
    implicitHeight: 46

    Text {
        id: connectLabel
        objectName: "connectLabel"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: area.left
        anchors.rightMargin: 8
        visible: !NetworkConfiguration.isConnected && root.connectable
        text: qsTr("CONNECT")
        font.family: "Asap"
        font.pixelSize: 12
        font.bold: true
        color: "white"
        opacity: 0.35
        StateTooltipZone { objectName: "connectLabelTooltipZone"; anchors.fill: parent }
    }

    Rectangle {
        id: area
        objectName: "connectionBackground"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 270
        height: 34
        radius: 3
        color: NetworkConfiguration.isConnected ? ArbeloTheme.orange4 : ArbeloTheme.grey7
        Behavior on color { ColorAnimation { duration: 250 } }

        MouseArea {
            anchors.fill: parent
            onClicked: root.configOpened = !root.configOpened
        }

        SunkenSwitch {
            id: connectionSwitch
            objectName: "connectionSwitch"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 24
            trackWidth: 40
            trackHeight: 24
            enabled: root.connectable || NetworkConfiguration.isConnected
            checked: NetworkConfiguration.isConnected
            onToggled: root.connectToggleFlicked(checked)
            Connections {
                target: NetworkConfiguration
                function onIsConnectedChanged() { connectionSwitch.checked = NetworkConfiguration.isConnected }
            }
        }
        // (Beside the switch rather than in it: a switch that cannot connect yet still tells why.)
        StateTooltipZone { objectName: "connectionSwitchTooltipZone"; anchors.fill: connectionSwitch }

        Button {
            id: deviceButton
            objectName: "networkConfigurationButton"
            anchors.left: connectionSwitch.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 21
            flat: true
            onClicked: root.configOpened = !root.configOpened
            // "Configure broker...", "Select a network device...", "broker activated", or the
            // device and the port.
            readonly property string hint: root.brokerNotConfigured ? qsTr("Configure broker...")
                                           : NetworkConfiguration.isBrokerActivated ? ""
                                           : NetworkConfiguration.currentNetworkDevice === "" ? qsTr("Select a network device...") : ""
            background: Rectangle {
                radius: 3
                color: deviceButton.down ? ArbeloTheme.grey8 : deviceButton.hovered ? ArbeloTheme.grey6 : "transparent"
            }
            contentItem: Item {
                Text {
                    objectName: "networkConfigurationHint"
                    anchors.fill: parent
                    visible: deviceButton.hint !== "" || NetworkConfiguration.isBrokerActivated
                    verticalAlignment: Text.AlignVCenter
                    text: deviceButton.hint !== "" ? deviceButton.hint : qsTr("broker activated")
                    font.family: "Asap"
                    font.pixelSize: 13
                    font.italic: deviceButton.hint !== ""
                    color: deviceButton.hint !== "" ? ArbeloTheme.grey3 : "white"
                    elide: Text.ElideRight
                }
                Row {
                    visible: deviceButton.hint === "" && !NetworkConfiguration.isBrokerActivated
                    anchors.fill: parent
                    spacing: 8
                    Text {
                        id: deviceText
                        objectName: "networkDeviceText"
                        width: Math.min(implicitWidth, parent.width - 16 - portText.width)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: NetworkConfiguration.currentNetworkDevice
                        font.family: "Asap"
                        font.pixelSize: 13
                        font.bold: true
                        color: "white"
                        elide: Text.ElideRight
                        HoverHandler { id: deviceHover }
                        Zk.ZkSharedTooltip.visible: deviceHover.hovered && deviceText.truncated
                        Zk.ZkSharedTooltip.text: NetworkConfiguration.currentNetworkDevice
                        Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 2
                        height: 14
                        color: ArbeloTheme.grey4
                    }
                    Text {
                        id: portText
                        objectName: "networkPortText"
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: NetworkConfiguration.currentPort
                        font.family: "Asap"
                        font.pixelSize: 13
                        font.bold: true
                        color: "white"
                    }
                }
            }
        }
    }
}
