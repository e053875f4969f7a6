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

    // An empty path is the library's root package: said in the empty field (the list's text field
    // draws no placeholder of its own).
    readonly property string rootPackageText: qsTr("Root package")
    Text {
        objectName: "rootPackagePlaceholder"
        parent: root.contentItem
        visible: root.contentItem !== null && root.editText.length === 0
        anchors.fill: parent
        leftPadding: root.contentItem ? root.contentItem.leftPadding : 0
        rightPadding: root.contentItem ? root.contentItem.rightPadding : 0
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: root.rootPackageText
        font: root.font
        color: "#8A8A8A"
    }

    editable: true
    model: sortFilter
    textRole: "fullyQualifiedName"
    currentIndex: -1
    implicitHeight: 32
}
