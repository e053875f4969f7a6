import QtQuick
import QtQuick.Templates as T

// Scroll bar with a rounded handle that shows (opacity 0.6) while the bar is active, or always
// on desktop platforms when the content does not fit; it fades 450 ms after activity ends.
T.ScrollBar {
    id: control

    property bool onlyShowWhenActive: Qt.platform.os === "android" || Qt.platform.os === "ios"
    property color defaultBarColor: "grey"
    property color hoveredBarColor: "black"
    property color pressedBarColor: defaultBarColor
    property real minimumScrollbarLength: orientation === Qt.Horizontal ? height : width

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: (orientation === Qt.Horizontal ? width : height) > 0
                 ? minimumScrollbarLength / (orientation === Qt.Horizontal ? width : height) : 0
    policy: T.ScrollBar.AsNeeded
    hoverEnabled: true

    contentItem: Rectangle {
        objectName: "handle"
        implicitWidth: 8
        implicitHeight: 8
        radius: width / 2
        color: control.pressed ? control.pressedBarColor : control.hovered ? control.hoveredBarColor : control.defaultBarColor
        opacity: 0
    }

    states: State {
        name: "active"
        when: control.policy === T.ScrollBar.AlwaysOn
              || ((control.active || !control.onlyShowWhenActive) && control.size > 0 && control.size < 1.0)
        PropertyChanges { target: control.contentItem; opacity: 0.6 }
    }

    transitions: Transition {
        from: "active"
        SequentialAnimation {
            PauseAnimation { duration: 450 }
            NumberAnimation { target: control.contentItem; property: "opacity"; duration: 200; to: 0 }
        }
    }
}
