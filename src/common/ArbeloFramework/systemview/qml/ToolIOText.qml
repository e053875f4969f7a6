import QtQuick
import Arbelo.SystemView

// The IO text of a tool instance.
IOText {
    color: missing ? SystemViewTheme.palette.missingToolIoTextColor : SystemViewTheme.palette.toolIoTextColor
}
