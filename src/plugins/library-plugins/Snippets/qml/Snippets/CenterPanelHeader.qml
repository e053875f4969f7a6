import QtQuick
import QtQuick.Controls
import Arbelo.UI 1.0
import Snippets 1.0

// The editor's header: the current snippet's name (renamed when the field loses the focus with a
// valid name) and the "SAVE & APPLY" button.
SnippetsRootItem {
    id: root

    readonly property var snippet: controller ? controller.currentSnippet : null
    readonly property bool editable: snippet ? snippet.isEditable : false

    Text {
        visible: !root.snippet
        anchors.centerIn: parent
        text: "No snippet selected"
        color: "#c8c8c8"
        font.pixelSize: 16
    }

    TextField {
        id: nameField
        objectName: "snippetNameField"
        visible: root.snippet !== null
        enabled: root.editable
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter; right: saveButton.left; rightMargin: 16 }
        height: 32
        placeholderText: "Snippet name"
        // No line breaks, tabs or colons: what the snippet would remove from its name anyway.
        validator: ArbeloValidators.snippetName
        color: "white"
        font.pixelSize: 16
        background: Rectangle { color: nameField.activeFocus ? "#2a2b36" : "transparent"; radius: 3 }
        readonly property string error: text.length === 0 ? "Cannot be empty"
                                        : text.trim().length === 0 ? "Cannot contain only spaces" : ""
        Binding on text {
            when: !nameField.activeFocus
            value: root.snippet ? root.snippet.name : ""
        }
        onActiveFocusChanged: {
            if (!activeFocus && root.snippet && root.editable && error === "" && text !== root.snippet.name)
                root.controller.renameSnippet(root.snippet, text)
        }
        Keys.onReturnPressed: root.forceActiveFocus()
        ToolTip.visible: activeFocus && error !== ""
        ToolTip.text: error
    }

    Rectangle {
        id: saveButton
        objectName: "saveButton"
        visible: root.editable
        enabled: root.controller ? root.controller.currentSnippetModified : false
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        width: 125; height: 30; radius: 3
        color: enabled ? "#f27c21" : "#4a4b55"
        Text { anchors.centerIn: parent; text: "SAVE & APPLY"; color: "white"; font.bold: true }
        MouseArea { anchors.fill: parent; onClicked: root.controller.saveCurrentSnippet() }
    }
}
