// Base of the scroll bars: orientation from its shape, a square handle at least (unless
// `minimumHandleLength` is given another length), and its interaction state; `showScrollbar` says
// when track and handle are shown.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.ScrollBar {
    id: control

    property int minimumHandleLength: orientation === Qt.Horizontal ? height : width
    readonly property bool defaultState: enabled && !pressed && !active
    readonly property bool activeState: enabled && !pressed && active
    readonly property bool pressedState: enabled && pressed
    readonly property bool disabledState: !enabled
    readonly property bool alwaysOn: policy === T.ScrollBar.AlwaysOn
    readonly property bool showScrollbar: alwaysOn || (active && size < 1.0)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    policy: T.ScrollBar.AlwaysOn
    orientation: width <= height ? Qt.Vertical : Qt.Horizontal
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: {
        var length = orientation === Qt.Horizontal ? width : height;
        return length > 0 ? minimumHandleLength / length : 0;
    }
    background: null
    contentItem: null
}
