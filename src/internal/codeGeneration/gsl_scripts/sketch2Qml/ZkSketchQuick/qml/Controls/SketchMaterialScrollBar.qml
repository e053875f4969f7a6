import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

// A scroll bar whose track and handle are material looks per state; always on when it has a
// default look, otherwise shown while scrolling and faded out afterwards.
BaseSketchScrollBar {
    id: control

    property RectangleData defaultBackground: null
    property RectangleData activeBackground: defaultBackground
    property RectangleData pressedBackground: defaultBackground
    property RectangleData disabledBackground: defaultBackground
    property RectangleData defaultHandle: null
    property RectangleData activeHandle: defaultHandle
    property RectangleData pressedHandle: defaultHandle
    property RectangleData disabledHandle: defaultHandle

    readonly property bool _hasDefaultLook: defaultBackground !== null || defaultHandle !== null
    readonly property var _background: pressedState && pressedBackground ? pressedBackground
        : activeBackground && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? activeBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    readonly property var _handle: pressedState && pressedHandle ? pressedHandle
        : activeHandle && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? activeHandle
        : disabledState && disabledHandle ? disabledHandle
        : defaultHandle
    readonly property real backgroundRadius: _background ? _background.radius : 0
    readonly property real handleRadius: _handle ? _handle.radius : 0
    readonly property real backgroundTopLeftRadius: _background ? _background.topLeftRadius : 0
    readonly property real backgroundTopRightRadius: _background ? _background.topRightRadius : 0
    readonly property real backgroundBottomRightRadius: _background ? _background.bottomRightRadius : 0
    readonly property real backgroundBottomLeftRadius: _background ? _background.bottomLeftRadius : 0
    readonly property real handleTopLeftRadius: _handle ? _handle.topLeftRadius : 0
    readonly property real handleTopRightRadius: _handle ? _handle.topRightRadius : 0
    readonly property real handleBottomRightRadius: _handle ? _handle.bottomRightRadius : 0
    readonly property real handleBottomLeftRadius: _handle ? _handle.bottomLeftRadius : 0

    policy: _hasDefaultLook ? T.ScrollBar.AlwaysOn : T.ScrollBar.AsNeeded
    leftInset: _background ? _background.leftPadding : 0
    rightInset: _background ? _background.rightPadding : 0
    topInset: _background ? _background.topPadding : 0
    bottomInset: _background ? _background.bottomPadding : 0
    leftPadding: _handle ? _handle.leftPadding : 0
    rightPadding: _handle ? _handle.rightPadding : 0
    topPadding: _handle ? _handle.topPadding : 0
    bottomPadding: _handle ? _handle.bottomPadding : 0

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

            SketchRectangle {
                anchors.fill: parent
                layerStyle: control._background
                visible: layerStyle !== null
                topLeftRadius: control.backgroundTopLeftRadius
                topRightRadius: control.backgroundTopRightRadius
                bottomLeftRadius: control.backgroundBottomLeftRadius
                bottomRightRadius: control.backgroundBottomRightRadius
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

            SketchRectangle {
                anchors.fill: parent
                layerStyle: control._handle
                visible: layerStyle !== null
                topLeftRadius: control.handleTopLeftRadius
                topRightRadius: control.handleTopRightRadius
                bottomLeftRadius: control.handleBottomLeftRadius
                bottomRightRadius: control.handleBottomRightRadius
            }
    }
}
