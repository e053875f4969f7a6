import QtQuick
import ZkQuick.Controls 1.0

// ZkRasterBaseToggleButton showing an icon per state.
ZkRasterBaseToggleButton {
    id: control

    property url uncheckedDefaultIconSource: ""
    property url uncheckedHoveredIconSource: uncheckedDefaultIconSource
    property url uncheckedPressedIconSource: uncheckedDefaultIconSource
    property url uncheckedDisabledIconSource: uncheckedDefaultIconSource
    property url checkedDefaultIconSource: uncheckedDefaultIconSource
    property url checkedHoveredIconSource: checkedDefaultIconSource
    property url checkedPressedIconSource: checkedDefaultIconSource
    property url checkedDisabledIconSource: checkedDefaultIconSource
    property real uncheckedDefaultIconOpacity: 1
    property real uncheckedHoveredIconOpacity: uncheckedDefaultIconOpacity
    property real uncheckedPressedIconOpacity: uncheckedDefaultIconOpacity
    property real uncheckedDisabledIconOpacity: uncheckedDefaultIconOpacity
    property real checkedDefaultIconOpacity: 1
    property real checkedHoveredIconOpacity: checkedDefaultIconOpacity
    property real checkedPressedIconOpacity: checkedDefaultIconOpacity
    property real checkedDisabledIconOpacity: checkedDefaultIconOpacity

    property int iconHorizontalAlignment: Image.AlignHCenter
    property int iconVerticalAlignment: Image.AlignVCenter
    // Set it for SVG images, or they are drawn at their view box size and look blurred.
    property size iconPreferredSourceSize: Qt.size(0, 0)
    readonly property url iconSource: control[stateName + "IconSource"]
    readonly property real iconOpacity: control[stateName + "IconOpacity"]

    contentItem: Item {
        implicitWidth: icon.implicitWidth
        implicitHeight: icon.implicitHeight
        Image {
            id: icon
            source: control.iconSource
            opacity: control.iconOpacity
            visible: opacity > 0
            sourceSize: control.iconPreferredSourceSize
            anchors.left: control.iconHorizontalAlignment === Image.AlignLeft ? parent.left : undefined
            anchors.right: control.iconHorizontalAlignment === Image.AlignRight ? parent.right : undefined
            anchors.horizontalCenter: control.iconHorizontalAlignment === Image.AlignHCenter ? parent.horizontalCenter : undefined
            anchors.top: control.iconVerticalAlignment === Image.AlignTop ? parent.top : undefined
            anchors.bottom: control.iconVerticalAlignment === Image.AlignBottom ? parent.bottom : undefined
            anchors.verticalCenter: control.iconVerticalAlignment === Image.AlignVCenter ? parent.verticalCenter : undefined
        }
    }
}
