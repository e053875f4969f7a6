import QtQuick
import QtQuick.Controls

// The note's palette: vertical alignment, background colour and opacity, border colour and width.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    implicitWidth: 244
    implicitHeight: 44 + column.height + 8

    Column {
        id: column
        x: 8; y: 44; width: root.width - 16; spacing: 6
        Row {
            spacing: 4
            Button { text: qsTr("Top"); onClicked: root.controller.updateVerticalAlignment(Qt.AlignTop) }
            Button { text: qsTr("Middle"); onClicked: root.controller.updateVerticalAlignment(Qt.AlignVCenter) }
            Button { text: qsTr("Bottom"); onClicked: root.controller.updateVerticalAlignment(Qt.AlignBottom) }
        }
        Text { text: qsTr("Background"); color: "#9F9F9F"; font.family: "Asap"; font.pixelSize: 14 }
        Slider {
            width: parent.width; from: 0; to: 1; stepSize: 0.01
            value: root.controller ? root.controller.fillOpacity : 1
            onMoved: root.controller.updateFillOpacity(value, true)
            onPressedChanged: if (!pressed) root.controller.updateFillOpacity(value)
        }
        Text { text: qsTr("Border"); color: "#9F9F9F"; font.family: "Asap"; font.pixelSize: 14 }
        Slider {
            width: parent.width; stepSize: 1
            from: root.controller ? root.controller.minimumBorderWidth : 1
            to: root.controller ? root.controller.maximumBorderWidth : 12
            value: root.controller ? root.controller.borderWidth : 1
            onMoved: root.controller.updateBorderWidth(value, true)
            onPressedChanged: if (!pressed) root.controller.updateBorderWidth(value)
        }
    }
}
