import QtQuick
import Arbelo.UI.Sketch.impl 1.0 as I

// Block holding one editable rich text: the UI kit's rich-text area, which grows with its text and
// shows the kit's formatting toolbox while edited. Editing finished gives the edited text, or
// `text` itself when nothing was changed.
BaseBlock {
    id: root

    property string text: ""
    property bool isReadOnly: false

    signal editingFinished(string text)
    signal giveFocusToTextArea()

    bodyComponent: Component {
        Item {
            id: body
            height: area.height + 4
            I.TextareaRichtextNoscroll {
                id: area
                objectName: "richTextArea"
                y: 2
                width: parent.width
                // As tall as its text (the kit's area keeps the design's fixed height).
                height: Math.max(implicitHeight, textArea.contentHeight + textArea.topPadding + textArea.bottomPadding)
                readOnly: root.isReadOnly
                placeholderText: ""
                // The size of the page's other texts.
                textArea.font.pixelSize: 14
                // What the area holds once it shows `text`: the area writes the same text in its
                // own markup, so a visit that changes nothing hands `text` back unchanged.
                property string shown: ""
                // In the page's size: a text keeps the size of the area it was written in (its
                // body's font size), which gives way here.
                function inPageSize(html) { return html.replace(/(<body[^>]*?)\s*font-size:[^;"]*;?/, "$1"); }
                function load() {
                    // The area's own text stored (a save while it is edited) stays as it is,
                    // cursor included.
                    if (inPageSize(root.text) !== inPageSize(area.text))
                        area.text = inPageSize(root.text);
                    shown = area.text;
                }
                Component.onCompleted: load()
                Connections {
                    target: root
                    function onTextChanged() { area.load(); }
                }
                // The part of the area scrolled up out of sight, under the list's sticky header:
                // the toolbox follows it so that it stays over the visible text.
                readonly property real hiddenTop: Math.max(0, root.visibleY - area.mapToItem(root, 0, 0).y)
                toolboxYOffset: 4 + hiddenTop
                onHiddenTopChanged: {
                    if (area.textArea.activeFocus && hiddenTop - area.height > 10)
                        root.forceActiveFocus()
                }
                onEditingFinished: root.editingFinished(area.isEmpty ? "" : area.text === shown ? root.text : area.text)
                Connections {
                    target: root
                    function onGiveFocusToTextArea() { area.textArea.forceActiveFocus(); }
                }
            }
        }
    }
}
