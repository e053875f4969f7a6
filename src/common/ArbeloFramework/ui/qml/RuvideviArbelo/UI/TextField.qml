import QtQuick
import ZkQuick.Controls 1.0
import RuvideviArbelo.UI 1.0

// The kit's text field: a font per state (the theme's default text font unless told otherwise);
// Escape cancels (sets `cancelling`) and drops the focus; gaining the focus clears `cancelling`
// and selects everything.
ZkTextField {
    id: root

    property font defaultTextFont: ArbeloTheme.defaultTextFont
    property font focusedTextFont: defaultTextFont
    property font disabledTextFont: defaultTextFont
    property bool cancelling: false

    font: !enabled ? disabledTextFont : activeFocus ? focusedTextFont : defaultTextFont
    placeholderTextFont: ArbeloTheme.placeholderTextFont
    placeholderTextColor: ArbeloTheme.placeholderTextColor
    defaultTextColor: ArbeloTheme.defaultTextColor
    selectAllOnActiveFocus: true
    antialiasing: UISettings.antialiasing

    onActiveFocusChanged: {
        if (activeFocus)
            cancelling = false;
    }

    Keys.onEscapePressed: (event) => {
        cancelling = true;
        focus = false;
        event.accepted = true;
    }
}
