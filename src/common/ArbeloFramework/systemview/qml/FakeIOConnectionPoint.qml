import QtQuick
import Arbelo.SystemView

// A dot that stands for IOs that are collapsed.
Rectangle {
    width: 8
    height: 8
    radius: 4
    color: SystemViewTheme.palette.collapsedIOsFeedbackColor
}
