import QtQuick
import Arbelo.SystemView

// The ring of a connection point while a link is drawn: the small one on the point the link comes
// from, the larger one (18) on a point that takes the link.
Rectangle {
    anchors.centerIn: parent
    width: 18
    height: width
    radius: width / 2
    color: "transparent"
    border.width: 2
    border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
}
