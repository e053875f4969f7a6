import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The font-size chooser: a search proxy over the framework's font sizes (or `sourceModel`), searched with the
// typed text; selects `initialValue`.
S.ComboboxToolText {
    id: root

    property var sourceModel: ArbeloUtils.fontSizes
    property var initialValue: null

    function selectInitialValue() {
        currentIndex = initialValue === null || initialValue === undefined ? -1 : find(String(initialValue));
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
        proxy.searchPattern = "";
        selectInitialValue();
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
            // Filtering resets the combo box's edit text: what was typed is put back.
            const typed = root.textfield.text;
            const cursor = root.textfield.cursorPosition;
            proxy.searchPattern = typed;
            if (root.count > 0 && !root.popup.visible)
                root.popup.open();
            if (root.textfield.text !== typed) {
                root.textfield.text = typed;
                root.textfield.cursorPosition = cursor;
            }
        }
    }
}
