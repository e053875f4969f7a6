import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import "ComboSearch.js" as ComboSearch

// The font-size chooser: a search proxy over the framework's font sizes (or `sourceModel`), searched with the
// typed text; selects `initialValue`.
S.ComboboxToolText {
    id: root
    antialiasing: UISettings.antialiasing

    property var sourceModel: ArbeloUtils.fontSizes
    property var initialValue: null

    function selectInitialValue() {
        currentIndex = initialValue === null || initialValue === undefined ? -1 : find(String(initialValue));
    }
    // Ends a search: every row listed again, `initialValue` selected and shown.
    function reset() {
        proxy.searchPattern = "";
        selectInitialValue();
        editText = currentIndex >= 0 ? currentText : "";
    }

    editable: true
    model: SortFilterIntListModel {
        id: proxy
        sourceModel: root.sourceModel
    }
    textRole: "display"
    // Escape reaches the field (and cancels the search) even while the popup is open.
    popup.closePolicy: T.Popup.CloseOnPressOutsideParent
    Keys.onEscapePressed: (event) => {
        reset();
        popup.close();
        event.accepted = true;
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onCountChanged: {
        if (count === 0)
            popup.close();
    }

    Connections {
        target: root.textfield
        function onTextEdited() {
            ComboSearch.searchTyped(root, proxy);
        }
    }
}
