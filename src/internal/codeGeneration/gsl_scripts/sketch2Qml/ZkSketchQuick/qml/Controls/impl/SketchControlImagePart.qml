// Part primitive of the Image kind: a nine-patch image of the look's source and opacity, inside
// margins of the look's paddings plus insets.
import QtQuick 2.15
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property ImageData partData: null
    property alias item: image

    readonly property real _leftMargin: partData ? partData.leftPadding + partData.leftInset : 0
    readonly property real _rightMargin: partData ? partData.rightPadding + partData.rightInset : 0
    readonly property real _topMargin: partData ? partData.topPadding + partData.topInset : 0
    readonly property real _bottomMargin: partData ? partData.bottomPadding + partData.bottomInset : 0

    implicitWidth: Math.max(0, image.implicitWidth + _leftMargin + _rightMargin)
    implicitHeight: Math.max(0, image.implicitHeight + _topMargin + _bottomMargin)

    BorderImage {
        id: image
        anchors.fill: parent
        anchors.leftMargin: part._leftMargin
        anchors.rightMargin: part._rightMargin
        anchors.topMargin: part._topMargin
        anchors.bottomMargin: part._bottomMargin
        source: part.partData ? part.partData.source : ""
        opacity: part.partData ? part.partData.opacity : 1.0
        border.top: Math.max(0, Math.round(implicitHeight / 3))
        border.bottom: Math.max(0, Math.round(implicitHeight / 3))
        border.left: Math.max(0, Math.round(implicitWidth / 3))
        border.right: Math.max(0, Math.round(implicitWidth / 3))
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
    }
}
