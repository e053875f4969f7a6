// Base of the legacy all-in-one buttons: a Qt Quick button with common sizing, hover on and its
// interaction state; it takes the active focus when pressed unless `activeFocusOnPress` is false.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.Button {
    id: control

    property bool activeFocusOnPress: true

    readonly property bool defaultState: enabled && !down && !hovered
    readonly property bool hoveredState: enabled && !down && hovered
    readonly property bool pressedState: enabled && down
    readonly property bool disabledState: !enabled

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    background: null
    contentItem: null

    onPressed: {
        if (activeFocusOnPress)
            forceActiveFocus(Qt.MouseFocusReason);
    }
}
