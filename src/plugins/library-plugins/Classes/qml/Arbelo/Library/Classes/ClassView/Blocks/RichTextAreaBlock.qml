import QtQuick
import QtQuick.Controls

// Block holding one editable rich text.
BaseBlock {
    id: root

    property string text: ""
    property bool isReadOnly: false

    signal editingFinished(string text)
    signal giveFocusToTextArea()

    bodyComponent: Component {
        Item {
            height: area.implicitHeight + 4
            TextArea {
                id: area
                objectName: "richTextArea"
                y: 2
                width: parent.width
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.RichText
                readOnly: root.isReadOnly
                text: root.text
                onEditingFinished: root.editingFinished(length === 0 ? "" : text)
                Connections {
                    target: root
                    function onGiveFocusToTextArea() { area.forceActiveFocus(); }
                }
            }
        }
    }
}
