import QtQuick
import Arbelo.SystemView

// The text of an IO's name.
Text {
    property bool missing: false
    color: missing ? SystemViewTheme.palette.missingIoTextColor : SystemViewTheme.palette.ioTextColor
    font.pixelSize: 12
    elide: Text.ElideRight
}
