import QtQuick
import QtQuick.Controls
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0
import "../../Overlays"

// One argument of a service or a reply: its name (a name its owner already uses shows in error),
// its value type, its description, and its actions while hovered. The owner's item makes the edits.
Column {
    id: root

    property var argument: null
    // Its place among its owner's arguments.
    property int argumentIndex: 0
    // The service or reply that holds the argument.
    property var owner: null
    property var controller: null
    property bool editable: false
    property bool descriptionRevealed: false
    readonly property bool showDescription: argument !== null && (argument.description.length > 0 || descriptionRevealed)

    signal renamed(string name)
    signal valueTypeChosen(int valueType)
    signal describe(string description)
    signal duplicate()
    signal remove()
    // Asks for a new argument at `index` in the owner's list.
    signal addAt(int index)

    objectName: "argument_" + (argument ? argument.name : "")
    spacing: 2

    Connections {
        target: root.argument
        ignoreUnknownSignals: true
        function onForceDescriptionTextAreaVisible() {
            root.descriptionRevealed = true;
            descriptionField.focusText();
        }
    }

    Row {
        spacing: 8
        height: 28
        HoverHandler { id: hover }
        TextField {
            id: argumentName
            objectName: "argumentNameField"
            width: 180
            enabled: root.editable
            // Left of the row: add an argument before or after it.
            ArgumentAddDragOverlay {
                visible: root.editable
                x: -width - 4
                y: (parent.height - height) / 2
                height: 28
                blockHovered: hover.hovered
                onAddItem: after => root.addAt(root.argumentIndex + (after ? 1 : 0))
            }
            readonly property bool taken: root.argument !== null && text !== root.argument.name && root.controller !== null
                                          && root.controller.isArgumentNameAlreadyUsed(root.owner, text)
            color: taken ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
            text: root.argument ? root.argument.name : ""
            onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.argument ? root.argument.name : "")
            onEditingFinished: {
                if (root.argument && text.length > 0 && !taken && text !== root.argument.name)
                    root.renamed(text);
            }
        }
        ComboBox {
            objectName: "argumentValueType"
            // As wide as its longest type name needs beside the arrow.
            implicitContentWidthPolicy: ComboBox.WidestText
            width: Math.max(120, implicitWidth)
            enabled: root.editable
            model: SystemDocumentHandler.serviceArgumentTypes
            textRole: "name"
            valueRole: "value"
            currentIndex: root.argument && count > 0 ? indexOfValue(root.argument.valueType) : -1
            onActivated: if (root.argument && currentValue !== root.argument.valueType) root.valueTypeChosen(currentValue)
        }
        ArgumentActionsOverlay {
            objectName: "argumentActions"
            anchors.verticalCenter: parent.verticalCenter
            // Kept in the row's layout while hidden, so that showing it moves nothing under the pointer.
            opacity: root.editable && hover.hovered ? 1 : 0
            enabled: opacity > 0
            onRevealDescription: OmbClassManager.forceServiceArgumentDescriptionVisible(root.argument)
            onDuplicate: root.duplicate()
            onRemove: root.remove()
        }
    }
    DescriptionArea {
        id: descriptionField
        objectName: "argumentDescriptionField"
        visible: root.showDescription
        width: 420
        editable: root.editable
        description: root.argument ? root.argument.description : ""
        onEdited: text => { if (root.argument && text !== root.argument.description) root.describe(text) }
    }
}
