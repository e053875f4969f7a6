import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The design's ComboboxSmallDark selecting the row whose value equals `initialValue` (true or false, shown through prettyPrint) once
// complete and whenever the model or the initial value changes.
S.ComboboxSmallDark {
    id: root
    antialiasing: UISettings.antialiasing

    property bool initialValue: false

    function prettyPrint(text) {
        return text === true || text === "true" ? qsTr("True") : text === false || text === "false" ? qsTr("False") : text;
    }

    model: [true, false]

    function selectInitialValue() {
        currentIndex = indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
