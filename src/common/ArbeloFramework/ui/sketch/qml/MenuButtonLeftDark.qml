// Design symbol MenuButtonLeftDark: a toggle button opening its menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchToggleButton {
    id: root

    property alias checkedDefaultBackground: backgroundItem.checkedDefaultBackground
    property alias backgroundItem: backgroundItem
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData
    property alias iconItem: iconItem
    property alias override_defaultIcon: iconItem.override_defaultIcon
    property alias override_hoveredIcon: iconItem.override_hoveredIcon
    property alias override_pressedIcon: iconItem.override_pressedIcon
    property alias override_disabledIcon: iconItem.override_disabledIcon
    property alias override_checkedDefaultIcon: iconItem.override_checkedDefaultIcon
    property alias override_checkedHoveredIcon: iconItem.override_checkedHoveredIcon
    property alias override_checkedPressedIcon: iconItem.override_checkedPressedIcon
    property alias override_checkedDisabledIcon: iconItem.override_checkedDisabledIcon
    property alias menu: menu

    padding: 0
    // The button's checked state mirrors its menu's visibility.
    onToggled: menu.visible ? menu.close() : menu.open()
    onVisibleChanged: if (!visible) menu.close()

    background: SketchToggleButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 24
        implicitHeight: 29
        checkedDefaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey9
            borderWidth: 0
            opacity: 0.5
            radius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            visible: root.hoveredState || root.checkedHoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            visible: root.pressedState || root.checkedPressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.5
                radius: 3
            }
        }
    }

    contentItem: SketchToggleButtonVectorIcon {
        id: iconItem
        objectName: "iconItem"
        control: root
        override_defaultIcon: UIElementsIconMenuWhite {
        }
        defaultIcon_leftPadding: 4
        defaultIcon_topPadding: 4
        defaultIcon_rightPadding: 4
        defaultIcon_bottomPadding: 9
        override_disabledIcon: UIElementsIconMenu {
            opacity: 0.4
        }
        disabledIcon_leftPadding: 4
        disabledIcon_topPadding: 4
        disabledIcon_rightPadding: 4
        disabledIcon_bottomPadding: 9
    }

    MenuDark {
        id: menu
        objectName: "menu"
        y: 28
        x: root.width - width
        onClosed: root.checked = false
    }
    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 3
        }
    }
}
