import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

// A scroll bar whose track and handle show one design symbol per state; always on when it has a
// default symbol, otherwise shown while scrolling and faded out afterwards.
BaseSketchScrollBar {
    id: control

    property alias override_defaultBackground: defaultBackgroundInstance.contentItem
    property alias defaultBackground_leftPadding: defaultBackgroundInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultBackgroundInstance.rightPadding
    property alias defaultBackground_topPadding: defaultBackgroundInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultBackgroundInstance.bottomPadding
    property alias override_activeBackground: activeBackgroundInstance.contentItem
    property alias activeBackground_leftPadding: activeBackgroundInstance.leftPadding
    property alias activeBackground_rightPadding: activeBackgroundInstance.rightPadding
    property alias activeBackground_topPadding: activeBackgroundInstance.topPadding
    property alias activeBackground_bottomPadding: activeBackgroundInstance.bottomPadding
    property alias override_pressedBackground: pressedBackgroundInstance.contentItem
    property alias pressedBackground_leftPadding: pressedBackgroundInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedBackgroundInstance.rightPadding
    property alias pressedBackground_topPadding: pressedBackgroundInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedBackgroundInstance.bottomPadding
    property alias override_disabledBackground: disabledBackgroundInstance.contentItem
    property alias disabledBackground_leftPadding: disabledBackgroundInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledBackgroundInstance.rightPadding
    property alias disabledBackground_topPadding: disabledBackgroundInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledBackgroundInstance.bottomPadding
    property alias override_defaultHandle: defaultHandleInstance.contentItem
    property alias defaultHandle_leftPadding: defaultHandleInstance.leftPadding
    property alias defaultHandle_rightPadding: defaultHandleInstance.rightPadding
    property alias defaultHandle_topPadding: defaultHandleInstance.topPadding
    property alias defaultHandle_bottomPadding: defaultHandleInstance.bottomPadding
    property alias override_activeHandle: activeHandleInstance.contentItem
    property alias activeHandle_leftPadding: activeHandleInstance.leftPadding
    property alias activeHandle_rightPadding: activeHandleInstance.rightPadding
    property alias activeHandle_topPadding: activeHandleInstance.topPadding
    property alias activeHandle_bottomPadding: activeHandleInstance.bottomPadding
    property alias override_pressedHandle: pressedHandleInstance.contentItem
    property alias pressedHandle_leftPadding: pressedHandleInstance.leftPadding
    property alias pressedHandle_rightPadding: pressedHandleInstance.rightPadding
    property alias pressedHandle_topPadding: pressedHandleInstance.topPadding
    property alias pressedHandle_bottomPadding: pressedHandleInstance.bottomPadding
    property alias override_disabledHandle: disabledHandleInstance.contentItem
    property alias disabledHandle_leftPadding: disabledHandleInstance.leftPadding
    property alias disabledHandle_rightPadding: disabledHandleInstance.rightPadding
    property alias disabledHandle_topPadding: disabledHandleInstance.topPadding
    property alias disabledHandle_bottomPadding: disabledHandleInstance.bottomPadding

    readonly property bool _hasDefaultLook: defaultBackgroundInstance.contentItem !== null || defaultHandleInstance.contentItem !== null
    readonly property string _backgroundState: pressedState && pressedBackgroundInstance.contentItem !== null ? "pressed"
        : activeBackgroundInstance.contentItem !== null && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? "active"
        : disabledState && disabledBackgroundInstance.contentItem !== null ? "disabled"
        : "default"
    readonly property string _handleState: pressedState && pressedHandleInstance.contentItem !== null ? "pressed"
        : activeHandleInstance.contentItem !== null && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? "active"
        : disabledState && disabledHandleInstance.contentItem !== null ? "disabled"
        : "default"

    policy: _hasDefaultLook ? T.ScrollBar.AlwaysOn : T.ScrollBar.AsNeeded

    background: Item {
            id: backgroundItem
            implicitWidth: 10
            implicitHeight: 10
            opacity: 0
            visible: opacity > 0
            states: State {
                name: "active"
                when: control.showScrollbar
                PropertyChanges { target: backgroundItem; opacity: 1 }
            }
            transitions: Transition {
                from: "active"
                SequentialAnimation {
                    PauseAnimation { duration: 450 }
                    NumberAnimation { target: backgroundItem; property: "opacity"; to: 0; duration: 200 }
                }
            }

            SketchSymbolInstance {
                id: defaultBackgroundInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control.defaultState || control._backgroundState === "default"
            }
            SketchSymbolInstance {
                id: activeBackgroundInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._backgroundState === "active"
            }
            SketchSymbolInstance {
                id: pressedBackgroundInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._backgroundState === "pressed"
            }
            SketchSymbolInstance {
                id: disabledBackgroundInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._backgroundState === "disabled"
            }
    }
    contentItem: Item {
            id: handleItem
            implicitWidth: 10
            implicitHeight: 10
            opacity: 0
            visible: opacity > 0
            states: State {
                name: "active"
                when: control.showScrollbar
                PropertyChanges { target: handleItem; opacity: 1 }
            }
            transitions: Transition {
                from: "active"
                SequentialAnimation {
                    PauseAnimation { duration: 450 }
                    NumberAnimation { target: handleItem; property: "opacity"; to: 0; duration: 200 }
                }
            }

            SketchSymbolInstance {
                id: defaultHandleInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control.defaultState || control._handleState === "default"
            }
            SketchSymbolInstance {
                id: activeHandleInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._handleState === "active"
            }
            SketchSymbolInstance {
                id: pressedHandleInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._handleState === "pressed"
            }
            SketchSymbolInstance {
                id: disabledHandleInstance
                anchors.fill: parent
                hoverEnabled: false
                visible: control._handleState === "disabled"
            }
    }
}
