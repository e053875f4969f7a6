import QtQuick
import QtQuick.Controls

// An editable list of packages by full name: the typed text is the package path, chosen in the
// list or typed (a path that does not exist yet is allowed where the caller creates it).
ComboBox {
    id: root

    // The packages, sorted (a search-and-sort proxy over the library's packages).
    property var sortFilter: null
    // The path shown when the popup opens.
    property string initialValue: ""

    function reset() {
        currentIndex = -1;
        editText = initialValue;
    }

    // Keys typed go to the text, selected whole.
    function focusText() {
        contentItem.forceActiveFocus();
        contentItem.selectAll();
    }

    editable: true
    model: sortFilter
    textRole: "fullyQualifiedName"
    currentIndex: -1
    implicitHeight: 32
}
