import QtQuick
import RuvideviArbelo 1.0
import Arbelo.UI.Sketch 1.0 as S

// One history entry: its time (while timestamps are shown) and its value; a click reports where.
Item {
    id: root
    property var observedValue: null
    property bool showTimestamps: true
    signal clicked(double x, double y)
    readonly property bool nullOrEmpty: observedValue ? observedValue.valueIsNull || observedValue.valueIsEmpty : false
    implicitHeight: column.height

    Column {
        id: column
        width: root.width
        TimestampLabel {
            visible: root.showTimestamps
            timestamp: root.observedValue ? root.observedValue.time : ""
            hasOmbTimestamp: root.observedValue ? root.observedValue.hasOmbTimestamp : false
            ombTimestamp: root.observedValue ? root.observedValue.timestampOmbStr : ""
        }
        Text {
            objectName: "historyValueText"
            width: parent.width; height: 30; clip: true; elide: Text.ElideRight; wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            color: root.nullOrEmpty ? S.ArbeloUISketchTheme.ombGreyGrey4InspectorPressed : S.ArbeloUISketchTheme.white
            font.family: "JetBrains Mono"; font.pixelSize: 12; font.bold: true; font.italic: root.nullOrEmpty
            text: !root.observedValue ? ""
                  : root.observedValue.valueIsNull ? (root.observedValue.type === IOValueType.STRING ? qsTr("(null string)")
                                                      : root.observedValue.type === IOValueType.DATA ? qsTr("(null data)") : "")
                  : root.observedValue.valueIsEmpty ? qsTr("(empty string)") : String(root.observedValue.displayedValue)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: (mouse) => root.clicked(mouse.x, mouse.y)
    }
}
