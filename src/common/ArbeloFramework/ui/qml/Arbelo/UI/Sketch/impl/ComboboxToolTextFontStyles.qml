import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The font-style chooser: the styles of `fontFamily` (a FontStylesListModel); selects the style
// that best matches `initialValue` once complete and when the rows or the value change, and
// selects it again (later in the event loop) when the family changes or the user cancels.
S.ComboboxToolText {
    id: root
    antialiasing: UISettings.antialiasing

    property string fontFamily: ""
    property string initialValue: ""

    function selectInitialValue() {
        currentIndex = styles.indexOf(initialValue);
    }

    model: FontStylesListModel {
        id: styles
        fontFamily: root.fontFamily
    }
    textRole: "display"

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
    onFontFamilyChanged: Qt.callLater(selectInitialValue)
    popup.onClosed: {
        if (currentIndex < 0)
            Qt.callLater(selectInitialValue);
    }
}
