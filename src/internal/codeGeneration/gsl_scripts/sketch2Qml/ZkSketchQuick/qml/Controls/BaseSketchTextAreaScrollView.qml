// A scroll view around a flickable of its own (a text area inside a Qt Quick scroll view lags
// when the view is resized; inside a flickable it does not). Arrow keys scroll through the
// attached scroll bars.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.ScrollView {
    id: control

    property alias flickable: flickable

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    T.ScrollBar.vertical: null
    T.ScrollBar.horizontal: null

    Flickable {
        id: flickable

        width: control.width
        height: control.height
        contentWidth: control.contentWidth
        contentHeight: control.contentHeight
        interactive: control.wheelEnabled
        pixelAligned: true

        Keys.onUpPressed: if (T.ScrollBar.vertical) T.ScrollBar.vertical.decrease()
        Keys.onDownPressed: if (T.ScrollBar.vertical) T.ScrollBar.vertical.increase()
        Keys.onLeftPressed: if (T.ScrollBar.horizontal) T.ScrollBar.horizontal.decrease()
        Keys.onRightPressed: if (T.ScrollBar.horizontal) T.ScrollBar.horizontal.increase()
    }
}
