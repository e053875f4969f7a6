import QtQuick
import Arbelo.SystemView

// A dot that stands for IOs that are collapsed, drawn without an IO, in `pointColor`.
Rectangle {
    property alias pointColor: root.color
    id: root
    width: 8
    height: 8
    radius: 4
    color: SystemViewTheme.palette.collapsedIOsFeedbackColor
}
