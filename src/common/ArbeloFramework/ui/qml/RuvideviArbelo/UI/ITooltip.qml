import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// A tooltip bubble with a tail on one edge (`tailEdge`), Asap Medium Italic 10.
T.Popup {
    id: root

    property string text
    property color color: ArbeloTheme.grey8
    property color textColor: ArbeloTheme.white
    property int tailEdge: Qt.TopEdge
    property real tailLength: 4
    property real tailOffset: 15
    property real tailBase: 8
    readonly property bool _vertical: tailEdge === Qt.TopEdge || tailEdge === Qt.BottomEdge

    padding: 4
    topMargin: 0
    closePolicy: T.Popup.NoAutoClose
    topInset: tailEdge === Qt.TopEdge ? -tailLength : 0
    bottomInset: tailEdge === Qt.BottomEdge ? -tailLength : 0
    leftInset: tailEdge === Qt.LeftEdge ? -tailLength : 0
    rightInset: tailEdge === Qt.RightEdge ? -tailLength : 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        antialiasing: UISettings.antialiasing
        text: root.text
        color: root.textColor
        font.family: "Asap"
        font.pixelSize: 10
        font.weight: Font.Medium
        font.italic: true
        wrapMode: Text.WordWrap
    }

    background: Item {
        antialiasing: UISettings.antialiasing
        Rectangle {
            objectName: "bubble"
            x: root.tailEdge === Qt.LeftEdge ? root.tailLength : 0
            y: root.tailEdge === Qt.TopEdge ? root.tailLength : 0
            width: parent.width - (root._vertical ? 0 : root.tailLength)
            height: parent.height - (root._vertical ? root.tailLength : 0)
            radius: 2
            color: root.color
        }
        Canvas {
            objectName: "tail"
            readonly property real base: root.tailBase
            x: root._vertical ? root.tailOffset - base / 2 : (root.tailEdge === Qt.LeftEdge ? 0 : parent.width - root.tailLength)
            y: root._vertical ? (root.tailEdge === Qt.TopEdge ? 0 : parent.height - root.tailLength) : root.tailOffset - base / 2
            width: root._vertical ? base : root.tailLength
            height: root._vertical ? root.tailLength : base
            onPaint: {
                const context = getContext("2d");
                context.reset();
                context.fillStyle = root.color;
                context.beginPath();
                switch (root.tailEdge) {
                case Qt.TopEdge: context.moveTo(0, height); context.lineTo(width / 2, 0); context.lineTo(width, height); break;
                case Qt.BottomEdge: context.moveTo(0, 0); context.lineTo(width / 2, height); context.lineTo(width, 0); break;
                case Qt.LeftEdge: context.moveTo(width, 0); context.lineTo(0, height / 2); context.lineTo(width, height); break;
                default: context.moveTo(0, 0); context.lineTo(width, height / 2); context.lineTo(0, height); break;
                }
                context.closePath();
                context.fill();
            }
            Connections {
                target: root
                function onColorChanged() { parent.requestPaint() }
                function onTailEdgeChanged() { parent.requestPaint() }
            }
        }
    }
}
