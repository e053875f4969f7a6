import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// A searchable chooser: the text typed in its field becomes the `searchPattern` of `sortFilter`,
// the search proxy given by its user (its rows are the popup's); the popup is hidden while the
// proxy is empty; reset() and Escape clear the pattern and select `initialValue` again. It shows an error state (`isInError`, `errorText`).
S.ComboboxSearchMiniWithError {
    id: root
    antialiasing: UISettings.antialiasing

    property var sortFilter: null
    property var initialValue: null
    property bool isInError: false
    property string errorText: ""

    validator: RegularExpressionValidator { regularExpression: root.isInError ? /(?!)/ : /.*/ }
    Binding {
        target: root.textfield.errorMessage
        property: "text"
        value: root.errorText
    }

    function reset() {
        if (!sortFilter) {
            console.warn("property 'sortFilter' is null");
            return;
        }
        sortFilter.searchPattern = "";
        editText = "";
        selectInitialValue();
        popup.close();
    }

    function selectInitialValue() {
        currentIndex = initialValue === null || initialValue === undefined ? -1 : indexOfValue(initialValue);
    }

    editable: true
    model: sortFilter
    // Escape reaches the field (and resets) even while the popup is open.
    popup.closePolicy: T.Popup.CloseOnPressOutsideParent
    Keys.onEscapePressed: (event) => {
        reset();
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
            if (!root.sortFilter)
                return;
            root.sortFilter.searchPattern = root.textfield.text;
            if (root.count > 0 && !root.popup.visible)
                root.popup.open();
        }
    }
}
