import QtQuick
import Arbelo.SystemView

// The name label of a tool instance's IO: an IO label in the tool's IO text colours.
IOLabel {
    id: root
    color: root.missing ? SystemViewTheme.palette.missingToolIoTextColor : SystemViewTheme.palette.toolIoTextColor
}
