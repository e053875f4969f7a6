// A popup that takes focus and fades in and out.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.Popup {
    id: control

    property int animationDurationInMilliseconds: 200

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    focus: true
    opacity: 0

    enter: Transition {
        NumberAnimation { property: "opacity"; to: 1; duration: control.animationDurationInMilliseconds }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: control.animationDurationInMilliseconds }
    }
}
