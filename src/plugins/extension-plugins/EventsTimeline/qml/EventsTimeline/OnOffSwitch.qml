import QtQuick

// A label followed by an "ON"/"OFF" switch.
Row {
    id: onOff

    property string label: ""
    property bool isOn: true
    signal toggled()

    spacing: 8
    Text { text: onOff.label; color: "white"; anchors.verticalCenter: parent.verticalCenter }
    Rectangle {
        objectName: "onOffSwitch"
        width: 36; height: 18; radius: 9
        color: onOff.isOn ? "#f27c21" : "#3b3c45"
        Rectangle {
            x: onOff.isOn ? parent.width - width - 2 : 2; y: 2
            width: 14; height: 14; radius: 7
            color: "white"
            Behavior on x { NumberAnimation { duration: 100 } }
        }
        TapHandler { onTapped: onOff.toggled() }
    }
    Text {
        objectName: "onOffLabel"
        text: onOff.isOn ? "ON" : "OFF"
        color: onOff.isOn ? "#f27c21" : "#9a9aa3"; font.bold: true
        anchors.verticalCenter: parent.verticalCenter
    }
}
