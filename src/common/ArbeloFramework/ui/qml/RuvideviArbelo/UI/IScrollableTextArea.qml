import QtQuick
import ZkQuick 1.0
import ZkQuick.Controls 1.0
import RuvideviArbelo.UI 1.0

// A multi-line field: a font per state, Escape cancels and drops the focus, copy, paste and cut
// stay with the field, and an optional handle at the bottom resizes it between the two heights.
ZkScrollableTextArea {
    id: root

    property font defaultTextFont: ArbeloTheme.regularTextFont
    property font focusedTextFont: defaultTextFont
    property font disabledTextFont: defaultTextFont
    property bool cancelling: false
    property bool resizeEnabled: false
    property real minimumResizableHeight: 40
    property real maximumResizableHeight: 400

    textArea.font: !enabled ? disabledTextFont : textArea.activeFocus ? focusedTextFont : defaultTextFont
    placeholderTextFont: ArbeloTheme.placeholderTextFont
    placeholderTextColor: ArbeloTheme.placeholderTextColor
    antialiasing: UISettings.antialiasing

    Connections {
        target: root.textArea
        function onActiveFocusChanged() {
            if (root.textArea.activeFocus)
                root.cancelling = false;
        }
    }

    // Escape (copy, paste and cut stay with the text edit, which takes their shortcut override).
    Shortcut {
        sequence: "Escape"
        enabled: root.textArea.activeFocus
        onActivated: {
            root.cancelling = true;
            root.textArea.focus = false;
        }
    }

    DragSide {
        id: resizeHandle
        objectName: "resizeHandle"
        visible: root.resizeEnabled
        enabled: root.resizeEnabled
        isHorizontal: false
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: ArbeloTheme.dragHanlderThickness
        isLockedByMinimumValue: root.height <= root.minimumResizableHeight
        isLockedByMaximumValue: root.height >= root.maximumResizableHeight
        onDeltaDrag: (dx, dy) => {
            root.height = Math.max(root.minimumResizableHeight, Math.min(root.maximumResizableHeight, root.height + dy));
        }
    }
}
