import QtQuick
import Arbelo.UI.Sketch.impl 1.0 as I

// The description of an IO, a service, a reply or an argument, kept as rich text: shown and
// edited as text in the kit's rich-text area (as the class's own description is), never as its
// markup. `edited` gives the area's rich text once the user has changed it (an empty text when
// nothing is left), and nothing when the focus only passed through.
Item {
    id: root

    // The stored description (rich text), and whether it may be edited.
    property string description: ""
    property bool editable: false

    signal edited(string description)

    // Gives the keyboard to the text, ready for typing.
    function focusText() { area.textArea.forceActiveFocus(); }

    implicitWidth: 420
    implicitHeight: area.y + area.height

    // While the text is edited the kit's formatting toolbar shows above its right end: the area
    // makes room for it above the text, so that it covers nothing of the rows above (a
    // constraint's remove button, a service's actions).
    readonly property bool toolbarShown: root.editable && root.visible
                                         && (area.textArea.activeFocus || area.documentHandler.dialogOpened)
    readonly property int _toolbarRoom: 32

    // What the area holds once it shows the stored description: an edit is what differs from it
    // (the area writes the same text in its own markup).
    property string _shown: ""
    // In the page's size: a description keeps the size of the area it was written in (its body's
    // font size), which gives way here.
    function _inPageSize(html) { return html.replace(/(<body[^>]*?)\s*font-size:[^;"]*;?/, "$1"); }
    function _load() {
        // The area's own text stored (a save while it is edited) stays as it is, cursor included.
        if (_inPageSize(root.description) !== _inPageSize(area.text))
            area.text = _inPageSize(root.description);
        _shown = area.text;
    }
    onDescriptionChanged: _load()
    Component.onCompleted: _load()

    I.TextareaRichtextNoscroll {
        id: area
        objectName: "descriptionArea"
        y: root.toolbarShown ? root._toolbarRoom : 0
        width: parent.width
        // As tall as its text (the kit's area keeps the design's fixed height).
        height: Math.max(implicitHeight, textArea.contentHeight + textArea.topPadding + textArea.bottomPadding)
        readOnly: !root.editable
        placeholderText: root.editable ? qsTr("Description") : ""
        // The size of the page's other texts (names, constraints).
        textArea.font.pixelSize: 14
        onEditingFinished: {
            if (!root.editable || area.text === root._shown)
                return;
            root.edited(area.isEmpty ? "" : area.text);
        }
    }
}
