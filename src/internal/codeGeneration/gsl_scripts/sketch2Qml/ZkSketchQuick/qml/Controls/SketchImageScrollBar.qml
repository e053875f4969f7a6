import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

// A scroll bar whose track and handle are nine-patch images per state; always on when it has a
// default look (a look with a source), otherwise shown while scrolling and faded out afterwards.
BaseSketchScrollBar {
    id: control

    property ImageData defaultBackground: null
    property ImageData activeBackground: defaultBackground
    property ImageData pressedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    property ImageData defaultHandle: null
    property ImageData activeHandle: defaultHandle
    property ImageData pressedHandle: defaultHandle
    property ImageData disabledHandle: defaultHandle
    property int backgroundBorderTop: Math.round(backgroundImage.implicitHeight / 3)
    property int backgroundBorderBottom: backgroundBorderTop
    property int backgroundBorderLeft: Math.round(backgroundImage.implicitWidth / 3)
    property int backgroundBorderRight: backgroundBorderLeft
    property int backgroundHorizontalTileMode: BorderImage.Stretch
    property int backgroundVerticalTileMode: BorderImage.Stretch
    property int handleBorderTop: Math.round(handleImage.implicitHeight / 3)
    property int handleBorderBottom: handleBorderTop
    property int handleBorderLeft: Math.round(handleImage.implicitWidth / 3)
    property int handleBorderRight: handleBorderLeft
    property int handleHorizontalTileMode: BorderImage.Stretch
    property int handleVerticalTileMode: BorderImage.Stretch

    readonly property bool _hasDefaultLook: (defaultBackground !== null && defaultBackground.source != "")
                                            || (defaultHandle !== null && defaultHandle.source != "")
    readonly property var _background: pressedState && pressedBackground ? pressedBackground
        : activeBackground && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? activeBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    readonly property var _handle: pressedState && pressedHandle ? pressedHandle
        : activeHandle && (activeState || (!alwaysOn && defaultState && !_hasDefaultLook)) ? activeHandle
        : disabledState && disabledHandle ? disabledHandle
        : defaultHandle

    policy: _hasDefaultLook ? T.ScrollBar.AlwaysOn : T.ScrollBar.AsNeeded
    leftPadding: _handle ? _handle.leftPadding : 0
    rightPadding: _handle ? _handle.rightPadding : 0
    topPadding: _handle ? _handle.topPadding : 0
    bottomPadding: _handle ? _handle.bottomPadding : 0

    background: Item {
            id: backgroundItem
            implicitWidth: backgroundImage.implicitWidth
            implicitHeight: backgroundImage.implicitHeight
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

            BorderImage {
                id: backgroundImage
                anchors.fill: parent
                source: control._background ? control._background.source : ""
                opacity: control._background ? control._background.opacity : 1.0
                border.top: control.backgroundBorderTop
                border.bottom: control.backgroundBorderBottom
                border.left: control.backgroundBorderLeft
                border.right: control.backgroundBorderRight
                horizontalTileMode: control.backgroundHorizontalTileMode
                verticalTileMode: control.backgroundVerticalTileMode
            }
    }
    contentItem: Item {
            id: handleItem
            implicitWidth: handleImage.implicitWidth
            implicitHeight: handleImage.implicitHeight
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

            BorderImage {
                id: handleImage
                anchors.fill: parent
                source: control._handle ? control._handle.source : ""
                opacity: control._handle ? control._handle.opacity : 1.0
                border.top: control.handleBorderTop
                border.bottom: control.handleBorderBottom
                border.left: control.handleBorderLeft
                border.right: control.handleBorderRight
                horizontalTileMode: control.handleHorizontalTileMode
                verticalTileMode: control.handleVerticalTileMode
            }
    }
}
