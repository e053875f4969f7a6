// One text look of a control part: a text style with its text and paddings.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchTextStyle {
    property string text: ""
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
}
