// A nine-patch image layer filling the item within its insets; its borders default to a third
// of the image's implicit size.
import QtQuick 2.15

Item {
    id: root

    property real topInset: 0
    property real bottomInset: 0
    property real leftInset: 0
    property real rightInset: 0

    // The image's implicit size follows the device pixel ratio, its source size does not.
    implicitWidth: Math.max(0, image.implicitWidth - (leftInset + rightInset))
    implicitHeight: Math.max(0, image.implicitHeight - (topInset + bottomInset))

    property color fillColor: "black" // no effect: generated style overrides only
    property alias source: image.source
    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    property alias mirror: image.mirror
    property alias smooth: image.smooth
    property alias sourceSize: image.sourceSize
    property alias border: image.border
    property alias horizontalTileMode: image.horizontalTileMode
    property alias verticalTileMode: image.verticalTileMode

    // Border properties of generated style overrides; an image layer has no border.
    property color borderColor: "transparent"
    property real borderWidth: 0
    property int borderPosition: 0
    property int borderLineCap: Qt.FlatCap
    property int borderLineJoin: Qt.SvgMiterJoin
    property string borderDashPattern: ""

    BorderImage {
        id: image
        anchors.fill: parent
        anchors.topMargin: root.topInset
        anchors.bottomMargin: root.bottomInset
        anchors.leftMargin: root.leftInset
        anchors.rightMargin: root.rightInset
        border.top: Math.max(0, Math.round(implicitHeight / 3))
        border.bottom: Math.max(0, Math.round(implicitHeight / 3))
        border.left: Math.max(0, Math.round(implicitWidth / 3))
        border.right: Math.max(0, Math.round(implicitWidth / 3))
    }
}
