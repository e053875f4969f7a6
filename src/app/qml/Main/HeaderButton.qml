import QtQuick
import QtQuick.Controls
import ZkQuick 1.0 as Zk

// A text button of the header: white text on the bar, a lighter field while hovered or pressed;
// its tooltip (when it has one) under it.
ToolButton {
    id: headerButton
    property color restColor: "transparent"
    property int pixelSize: 14
    property string tooltip: ""
    hoverEnabled: true
    Zk.ZkSharedTooltip.visible: hovered && tooltip !== ""
    Zk.ZkSharedTooltip.delay: 500
    Zk.ZkSharedTooltip.text: tooltip
    Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
    Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
    contentItem: Text {
        text: headerButton.text
        font.family: "Asap"
        font.pixelSize: headerButton.pixelSize
        font.bold: true
        color: headerButton.enabled ? "white" : "#787d86"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 32
        radius: 3
        color: headerButton.down ? "#212431" : headerButton.hovered ? "#4e5156" : headerButton.restColor
    }
}
