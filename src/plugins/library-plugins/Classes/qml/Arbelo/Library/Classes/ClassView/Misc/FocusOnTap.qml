import QtQuick
import QtQuick.Window

// A click on `target` gives it the focus, unless the focus is already inside it (an editor the
// click went to keeps it).
TapHandler {
    required property Item target

    onTapped: {
        for (let item = target.Window.activeFocusItem; item; item = item.parent)
            if (item === target)
                return;
        target.forceActiveFocus();
    }
}
