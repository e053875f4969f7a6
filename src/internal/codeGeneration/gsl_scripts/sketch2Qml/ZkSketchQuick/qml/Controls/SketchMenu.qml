// A modal menu without overlay or background that fades in and out; its list scrolls (and clips)
// only when it does not fit the menu or the window.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Templates 2.15 as T

T.Menu {
    id: control

    property int animationDurationInMilliseconds: 200
    property alias override_item: control.delegate
    property T.ScrollBar override_scrollbar: null

    // Recomputes the list's implicit width after items changed width.
    function adjustWidth() {
        list.contentItem.childrenChanged();
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    margins: 0
    overlap: 0
    opacity: 0
    transformOrigin: Item.TopLeft
    modal: true
    T.Overlay.modal: null
    T.Overlay.modeless: null
    background: null

    enter: Transition {
        NumberAnimation { property: "opacity"; to: 1; duration: control.animationDurationInMilliseconds }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: control.animationDurationInMilliseconds }
    }

    contentItem: ListView {
        id: list

        readonly property real _neededHeight: contentHeight + control.topPadding + control.bottomPadding

        implicitHeight: contentHeight
        implicitWidth: {
            var widest = 0;
            var items = contentItem.children;
            for (var i = 0; i < items.length; ++i)
                widest = Math.max(widest, items[i].implicitWidth);
            return widest;
        }
        model: control.contentModel
        currentIndex: control.currentIndex
        highlightMoveDuration: 0
        interactive: _neededHeight > control.height || (Window.window !== null && _neededHeight > Window.window.height)
        clip: interactive
        T.ScrollBar.vertical: control.override_scrollbar
    }
}
