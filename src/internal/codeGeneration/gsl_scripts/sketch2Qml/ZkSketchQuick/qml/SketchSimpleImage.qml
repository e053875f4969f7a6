// A plain image layer filling the item within its insets.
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
    property alias fillMode: image.fillMode
    property alias horizontalAlignment: image.horizontalAlignment
    property alias verticalAlignment: image.verticalAlignment
    property alias paintedWidth: image.paintedWidth
    property alias paintedHeight: image.paintedHeight
    property alias progress: image.progress
    property alias status: image.status
    property bool autoTransform: false

    // Border properties of generated style overrides; an image layer has no border.
    property color borderColor: "transparent"
    property real borderWidth: 0
    property int borderPosition: 0
    property int borderLineCap: Qt.FlatCap
    property int borderLineJoin: Qt.SvgMiterJoin
    property string borderDashPattern: ""

    Image {
        id: image
        anchors.fill: parent
        anchors.topMargin: root.topInset
        anchors.bottomMargin: root.bottomInset
        anchors.leftMargin: root.leftInset
        anchors.rightMargin: root.rightInset
    }
}
