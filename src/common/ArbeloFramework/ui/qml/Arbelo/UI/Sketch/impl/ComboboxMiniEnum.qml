import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The design's ComboboxMini selecting the row whose value equals `initialValue` (an enumeration value; -1: none) once
// complete and whenever the model or the initial value changes.
S.ComboboxMini {
    id: root
    antialiasing: UISettings.antialiasing

    property int initialValue: -1

    function selectInitialValue() {
        currentIndex = initialValue === -1 ? -1 : indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
