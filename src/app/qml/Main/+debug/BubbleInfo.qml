import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI

// The header's information bubble for debugging: a round "!" that, while hovered, tells the
// editor agent's host name, address and MAC address, and the broker endpoint.
Rectangle {
    id: root
    objectName: "bubbleInfo"
    implicitWidth: 30
    implicitHeight: 30
    radius: 15
    color: hover.hovered ? UI.ArbeloTheme.grey8 : UI.ArbeloTheme.grey7
    border.color: "#f39200"
    border.width: 1

    Text {
        anchors.centerIn: parent
        text: "!"
        color: "#f39200"
        font.family: "Asap"
        font.pixelSize: 18
        font.bold: true
    }
    HoverHandler { id: hover }

    Rectangle {
        objectName: "bubbleInfoDetails"
        visible: hover.hovered
        x: 0
        y: parent.height + 6
        z: 100
        width: details.implicitWidth + 16
        height: details.implicitHeight + 12
        radius: 3
        color: UI.ArbeloTheme.grey7
        border.color: UI.ArbeloTheme.grey8
        Column {
            id: details
            x: 8
            y: 6
            Repeater {
                model: [qsTr("Hostname : %1").arg(NetworkConfiguration.arbeloHostname),
                        qsTr("IP : %1").arg(NetworkConfiguration.arbeloIpAddress),
                        qsTr("MAC : %1").arg(NetworkConfiguration.arbeloMacAddress),
                        qsTr("Broken endpoint : %1").arg(NetworkConfiguration.brokerEndpoint)]
                Text {
                    required property string modelData
                    text: modelData
                    color: "white"
                    font.family: "Asap"
                    font.pixelSize: 12
                }
            }
        }
    }
}
