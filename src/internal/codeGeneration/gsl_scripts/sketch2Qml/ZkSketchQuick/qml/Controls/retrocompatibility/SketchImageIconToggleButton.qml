// A legacy image toggle button whose content is the toggle button icon part.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchImageToggleButton {
    id: button

    property alias defaultIcon: iconPart.defaultIcon
    property alias hoveredIcon: iconPart.hoveredIcon
    property alias pressedIcon: iconPart.pressedIcon
    property alias disabledIcon: iconPart.disabledIcon
    property alias checkedDefaultIcon: iconPart.checkedDefaultIcon
    property alias checkedHoveredIcon: iconPart.checkedHoveredIcon
    property alias checkedPressedIcon: iconPart.checkedPressedIcon
    property alias checkedDisabledIcon: iconPart.checkedDisabledIcon

    icon.source: iconPart.iconData ? iconPart.iconData.source : ""

    contentItem: SketchToggleButtonIcon {
        id: iconPart
        control: button
        source: button.icon.source
        sourceSize.width: button.icon.width
        sourceSize.height: button.icon.height
    }
}
