// Design symbol SliderDark: a slider on a thin track with a small handle.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchSlider {
    id: root

    property alias defaultHandle: handleItem.defaultHandle
    property alias hoveredHandle: handleItem.hoveredHandle
    property alias focusedHandle: handleItem.focusedHandle
    property alias pressedHandle: handleItem.pressedHandle
    property alias disabledHandle: handleItem.disabledHandle
    property alias override_defaultBackground: backgroundItem.override_defaultBackground
    property alias override_disabledBackground: backgroundItem.override_disabledBackground
    property alias override_defaultProgress: progressItem.override_defaultProgress
    property alias override_disabledProgress: progressItem.override_disabledProgress

    background: SketchSliderSymbolBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 10
        implicitWidth: 130
        implicitHeight: 10
        defaultBackground_topPadding: 4
        defaultBackground_bottomPadding: 4
        disabledBackground_topPadding: 4
        disabledBackground_bottomPadding: 4
        override_defaultBackground: UIElementsBackgroundSliderDefaultBackground {}
        override_disabledBackground: UIElementsBackgroundSliderDisabledBackground {}
        SketchSliderSymbolProgress {
            id: progressItem
            objectName: "progressItem"
            control: root
            width: root.visualPosition * parent.width
            height: parent.height
            defaultProgress_topPadding: 4
            defaultProgress_bottomPadding: 4
            disabledProgress_topPadding: 4
            disabledProgress_bottomPadding: 4
            override_defaultProgress: UIElementsBackgroundSliderDefaultProgress {}
            override_disabledProgress: UIElementsBackgroundSliderDisabledProgress {}
        }
    }

    // A zero-size anchor on the value's position; the handle is centred on it.
    handle: Item {
        id: handleAnchor
        objectName: "handleAnchor"
        x: root.leftPadding + (root.horizontal ? root.visualPosition * (root.availableWidth - width)
                                               : (root.availableWidth - width) / 2)
        y: root.topPadding + (root.horizontal ? (root.availableHeight - height) / 2
                                              : root.visualPosition * (root.availableHeight - height))
        SketchSliderMaterialHandle {
            id: handleItem
            objectName: "handleItem"
            control: root
            width: root.pressed || root.hovered ? 10 : 7
            height: 10
            x: -width / 2
            anchors.verticalCenter: parent.verticalCenter
            defaultHandle: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey4
                borderWidth: 0
                radius: 3.5
                topPadding: 1.5
                bottomPadding: 1.5
            }
            hoveredHandle: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey4
                borderWidth: 0
                radius: 5
            }
            focusedHandle: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey4
                borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
                borderWidth: 2
                borderPosition: SketchBorderPosition.Outside
                radius: 5
            }
            pressedHandle: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey4
                borderColor: ArbeloUISketchTheme.ombColorWhite
                borderWidth: 2
                borderPosition: SketchBorderPosition.Outside
                radius: 5
            }
            disabledHandle: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey6Disconnected
                borderWidth: 0
                radius: 3.5
                topPadding: 1.5
                bottomPadding: 1.5
            }
        }
    }
}
