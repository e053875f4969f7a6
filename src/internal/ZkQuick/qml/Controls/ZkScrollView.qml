import QtQuick
import QtQuick.Templates as T
import ZkQuick.Controls 1.0

// Scroll view with the toolkit's scroll bars, whose policies, enabled flags and colours it sets;
// its content stops at its bounds.
T.ScrollView {
    id: control

    property color defaultBarColor: "grey"
    property color hoveredBarColor: "black"
    property color pressedBarColor: defaultBarColor
    property int scrollBarVerticalPolicy: T.ScrollBar.AsNeeded
    property int scrollBarHorizontalPolicy: T.ScrollBar.AsNeeded
    property bool scrollBarHorizontalEnabled: true
    property bool scrollBarVerticalEnabled: true
    property real scrollbarMinimumSizeInPixels: 24
    readonly property alias horizontalScrollBar: horizontalBar
    readonly property alias verticalScrollBar: verticalBar

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)

    Component.onCompleted: {
        if (contentItem && contentItem.boundsBehavior !== undefined)
            contentItem.boundsBehavior = Flickable.StopAtBounds
    }

    T.ScrollBar.vertical: ZkScrollBar {
        id: verticalBar
        parent: control
        x: control.mirrored ? 0 : control.width - width
        y: control.topPadding
        height: control.availableHeight
        active: control.T.ScrollBar.horizontal.active
        policy: control.scrollBarVerticalPolicy
        enabled: control.scrollBarVerticalEnabled
        defaultBarColor: control.defaultBarColor
        hoveredBarColor: control.hoveredBarColor
        pressedBarColor: control.pressedBarColor
        minimumSize: control.availableHeight > 0 ? control.scrollbarMinimumSizeInPixels / control.availableHeight : 0
    }

    T.ScrollBar.horizontal: ZkScrollBar {
        id: horizontalBar
        parent: control
        x: control.leftPadding
        y: control.height - height
        width: control.availableWidth
        active: control.T.ScrollBar.vertical.active
        policy: control.scrollBarHorizontalPolicy
        enabled: control.scrollBarHorizontalEnabled
        defaultBarColor: control.defaultBarColor
        hoveredBarColor: control.hoveredBarColor
        pressedBarColor: control.pressedBarColor
        minimumSize: control.availableWidth > 0 ? control.scrollbarMinimumSizeInPixels / control.availableWidth : 0
    }
}
