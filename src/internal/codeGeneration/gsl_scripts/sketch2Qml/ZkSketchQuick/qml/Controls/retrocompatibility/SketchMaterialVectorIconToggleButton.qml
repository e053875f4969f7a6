// A legacy material toggle button whose content is the toggle button vector icon part.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchMaterialToggleButton {
    id: button

    property alias override_defaultIcon: iconPart.override_defaultIcon
    property alias override_hoveredIcon: iconPart.override_hoveredIcon
    property alias override_pressedIcon: iconPart.override_pressedIcon
    property alias override_disabledIcon: iconPart.override_disabledIcon
    property alias override_checkedDefaultIcon: iconPart.override_checkedDefaultIcon
    property alias override_checkedHoveredIcon: iconPart.override_checkedHoveredIcon
    property alias override_checkedPressedIcon: iconPart.override_checkedPressedIcon
    property alias override_checkedDisabledIcon: iconPart.override_checkedDisabledIcon

    contentItem: SketchToggleButtonVectorIcon {
        id: iconPart
        control: button
    }
}
