// Design symbol ToggleColorPicker1: a toggle button.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchToggleButton {
    id: root

    property alias defaultBackground: backgroundItem.defaultBackground
    property alias hoveredBackground: backgroundItem.hoveredBackground
    property alias pressedBackground: backgroundItem.pressedBackground
    property alias checkedDefaultBackground: backgroundItem.checkedDefaultBackground
    property alias checkedHoveredBackground: backgroundItem.checkedHoveredBackground
    property alias checkedPressedBackground: backgroundItem.checkedPressedBackground
    property alias backgroundItem: backgroundItem
    readonly property real backgroundRadius: backgroundItem.partData ? backgroundItem.partData.radius : 0
    readonly property real backgroundTopLeftRadius: backgroundItem.partData ? backgroundItem.partData.topLeftRadius : 0
    readonly property real backgroundTopRightRadius: backgroundItem.partData ? backgroundItem.partData.topRightRadius : 0
    readonly property real backgroundBottomRightRadius: backgroundItem.partData ? backgroundItem.partData.bottomRightRadius : 0
    readonly property real backgroundBottomLeftRadius: backgroundItem.partData ? backgroundItem.partData.bottomLeftRadius : 0

    activeFocusOnTab: false
    flat: backgroundItem.defaultBackground === null

    background: SketchToggleButtonMaterialBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 14
        implicitHeight: 14
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderWidth: 0
            radius: 7
        }
        hoveredBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderWidth: 0
            radius: 9
            leftPadding: -2
            topPadding: -2
            rightPadding: -2
            bottomPadding: -2
        }
        pressedBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
            borderWidth: 2
            borderPosition: SketchBorderPosition.Outside
            radius: 9
            leftPadding: -2
            topPadding: -2
            rightPadding: -2
            bottomPadding: -2
        }
        checkedDefaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderColor: ArbeloUISketchTheme.ombGreyGrey6
            borderWidth: 2
            borderPosition: SketchBorderPosition.Outside
            radius: 7
        }
        checkedHoveredBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderColor: ArbeloUISketchTheme.ombGreyGrey6
            borderWidth: 2
            borderPosition: SketchBorderPosition.Outside
            radius: 9
            leftPadding: -2
            topPadding: -2
            rightPadding: -2
            bottomPadding: -2
        }
        checkedPressedBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            borderColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
            borderWidth: 3
            borderPosition: SketchBorderPosition.Outside
            radius: 9
            leftPadding: -2
            topPadding: -2
            rightPadding: -2
            bottomPadding: -2
        }
    }

}
