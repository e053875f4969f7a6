// One image look of a control part: a nine-patch source with insets, paddings and opacity.
import QtQuick 2.15

QtObject {
    property url source: ""
    property real bottomInset: 0
    property real leftInset: 0
    property real rightInset: 0
    property real topInset: 0
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
    property real opacity: 1.0
}
