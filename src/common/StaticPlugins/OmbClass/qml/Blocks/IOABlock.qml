import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.Blocks 1.0
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as U
import "Content"
import "../Overlays"

// Block of one input, output or attribute: name, value type, description, constraint and detailed
// type, with its actions shown while it is hovered or focused.
BaseBlock {
    id: root

    objectName: "ioaBlock_" + (io ? io.name : "")
    readonly property var io: block
    readonly property bool editable: packageOrClass !== null && !packageOrClass.immutable
    property bool descriptionRevealed: false
    property bool constraintRevealed: false
    property bool detailedTypeRevealed: false
    property bool specificationRevealed: false
    readonly property bool showDescription: io !== null && (io.description.length > 0 || descriptionRevealed)
    readonly property bool showConstraint: io !== null && (io.constraintType !== IOConstraintType.NONE || constraintRevealed)
    readonly property bool showDetailedType: io !== null && (io.detailedType !== null || detailedTypeRevealed)

    noHeader: true
    // Collapsed (long pages), the block shows its name; a click opens it.
    headerData: Text {
        objectName: "collapsedName"
        visible: !root.isExpanded
        anchors.verticalCenter: parent.verticalCenter
        text: root.io ? root.io.name + "   " + IOValueType.enumToString(root.io.valueType) : ""
        font.pixelSize: 14
        font.bold: true
        color: ArbeloUISketchTheme.missingSwatch2A2A2A
    }
    // With nothing more to show than its name, the block opens by itself.
    Component.onCompleted: if (!showDescription && !showConstraint && !showDetailedType) expand()
    // A new element: its name, selected, takes the keyboard.
    signal focusName()
    onFocusOnAdd: {
        expand();
        root.forceActiveFocus();
        Qt.callLater(root.focusName);
    }

    Connections {
        target: root.io
        ignoreUnknownSignals: true
        function onForceDescriptionTextAreaVisible() { root.descriptionRevealed = true; root.expand(); }
        function onForceConstraintTextfieldVisible() { root.constraintRevealed = true; root.expand(); }
        function onForceDetailedTypeEditionItemVisible() { root.detailedTypeRevealed = true; root.expand(); }
        function onForceDetailedTypeSpecificationTextAreaVisible() {
            root.detailedTypeRevealed = true;
            root.specificationRevealed = true;
            root.expand();
        }
        function onHideIODetailedTypeEditionItem() {
            root.detailedTypeRevealed = false;
            root.specificationRevealed = false;
        }
    }

    HoverHandler { id: hover }
    // Left of the block, in the page's margin: add an IO of the same kind before or after it.
    IOAAddDragOverlay {
        parent: root
        z: 2
        visible: root.editable && root.controller !== null
        x: (root.controller ? root.controller.documentViewLeftMargin : 48) - width - 2
        height: root.height
        blockHovered: hover.hovered
        onAddItem: after => {
            const index = root.controller.getIOIndex(root.packageOrClass, root.io) + (after ? 1 : 0);
            root.controller.newItemIncomingInList = true;
            root.controller.createIO(root.packageOrClass, root.io.type, index);
        }
    }
    // The actions, at the block's right end while it is hovered or focused, beside its first row
    // (whose texts stop short of them).
    IOAActionsOverlay {
        id: actions
        objectName: "ioActions"
        z: 2
        visible: root.editable && root.isExpanded && (hover.hovered || root.activeFocus)
        x: parent ? parent.width - width : 0
        y: 4
        io: root.io
        classObject: root.packageOrClass
        controller: root.controller
    }

    bodyComponent: Component {
        Column {
            id: bodyColumn
            spacing: 4
            // Room before the next block (its name field would touch the fields above).
            bottomPadding: 6
            // The first row, clear of the actions at the block's right end; on a narrow page what
            // does not fit goes to a line below.
            Flow {
                id: firstRow
                objectName: "ioFirstRow"
                width: Math.max(0, bodyColumn.width - (root.editable ? actions.width + 8 : 0))
                spacing: 8
                TextField {
                    id: nameField
                    objectName: "ioNameField"
                    Connections {
                        target: root
                        function onFocusName() {
                            nameField.forceActiveFocus();
                            nameField.selectAll();
                        }
                    }
                    width: Math.min(220, firstRow.width)
                    height: 32
                    enabled: root.editable
                    font.bold: true
                    readonly property bool taken: root.io !== null && text !== root.io.name && root.controller !== null
                                                  && root.controller.isIONameAlreadyUsed(root.packageOrClass, root.io.type, text)
                    color: taken ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    text: root.io ? root.io.name : ""
                    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.io ? root.io.name : "")
                    onEditingFinished: {
                        if (root.controller && root.io && text.length > 0 && !taken && text !== root.io.name)
                            root.controller.updateIOName(root.packageOrClass, root.io, text);
                    }
                }
                // The value type, chosen among those of the IO's kind; the box is as wide as its
                // longest name needs beside the arrow.
                ComboBox {
                    id: valueTypeCombo
                    objectName: "ioValueType"
                    implicitContentWidthPolicy: ComboBox.WidestText
                    width: Math.max(116, implicitWidth)
                    enabled: root.editable
                    model: !root.io ? null
                           : root.io.type === IOType.INPUT ? SystemDocumentHandler.inputTypes
                           : root.io.type === IOType.OUTPUT ? SystemDocumentHandler.outputTypes
                           : SystemDocumentHandler.attributeTypes
                    textRole: "name"
                    valueRole: "value"
                    currentIndex: root.io && count > 0 ? indexOfValue(root.io.valueType) : -1
                    onActivated: {
                        if (root.controller && root.io && currentValue !== root.io.valueType)
                            root.controller.updateIOValueType(root.packageOrClass, root.io, currentValue);
                    }
                }
                // The constraint's kind, among those the value type allows.
                ComboBox {
                    id: constraintKind
                    objectName: "ioConstraintKind"
                    visible: root.editable && root.io !== null && root.io.possibleConstraints.count > 1
                    width: 140
                    // A copy of the IO's kinds: the list must not hold the IO's own model, which
                    // goes with the IO (a page still shown when its class is deleted, a document
                    // closed under it).
                    model: {
                        const kinds = [];
                        const possible = root.io ? root.io.possibleConstraints : null;
                        for (let i = 0; possible && i < possible.count; ++i)
                            kinds.push({ name: IOConstraintType.enumToString(possible.getValue(i)), value: possible.getValue(i) });
                        return kinds;
                    }
                    textRole: "name"
                    valueRole: "value"
                    // Read again once the list is filled or replaced (indexOfValue alone does not
                    // follow the model, and a new model makes the list choose its first entry).
                    currentIndex: {
                        model;
                        return root.io && count > 0 ? indexOfValue(root.io.constraintType) : -1;
                    }
                    // The list holds the kinds only: none chosen is said in plain words.
                    displayText: currentIndex < 0 ? qsTr("No constraint") : currentText
                    onActivated: {
                        if (root.io && currentValue !== root.io.constraintType)
                            OmbClassManager.updateIOConstraintType(root.packageOrClass, root.io, currentValue);
                    }
                }
                // The kind, where no drop-down shows it (a read-only class, a kind alone of its
                // value type); the value is in the fields below.
                Text {
                    objectName: "ioConstraintText"
                    visible: !constraintKind.visible && root.io !== null && root.io.constraintType !== IOConstraintType.NONE
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    width: Math.min(implicitWidth, firstRow.width)
                    elide: Text.ElideRight
                    text: root.io ? qsTr("Constraint: %1").arg(IOConstraintType.enumToString(root.io.constraintType)) : ""
                    font.pixelSize: 14
                    color: ArbeloUISketchTheme.grey10
                }
            }
            // The constraint's value: one field, or the low and high bounds of a range (a range is
            // given once both are typed). A text the manager refuses (an upside-down range, a bad
            // pattern) is shown in error and the constraint stays as it was. The constraint is
            // removed with the button at the row's end.
            Row {
                id: constraintRow
                objectName: "ioConstraintRow"
                visible: root.showConstraint && root.io.constraintType !== IOConstraintType.NONE
                spacing: 8
                property bool refused: false
                readonly property bool isRange: root.io !== null && root.io.constraintType === IOConstraintType.RANGE
                readonly property bool isPattern: root.io !== null && root.io.constraintType === IOConstraintType.REGEXP
                // One bound of a range typed, the other not yet: the typed one is kept, waiting.
                readonly property bool halfTyped: isRange && (lowField.text.length === 0) !== (highField.text.length === 0)
                // Numbers are typed through validators of the IO's value type; patterns are
                // checked while typed.
                readonly property var validator: root.io === null ? null
                                                 : root.io.valueType === IOValueType.INTEGER ? integerValidator
                                                 : root.io.valueType === IOValueType.DOUBLE ? doubleValidator : null
                IntValidator { id: integerValidator; locale: "C" }
                DoubleValidator { id: doubleValidator; locale: "C"; notation: DoubleValidator.StandardNotation }
                function valueText(high) {
                    const value = root.io ? root.io.constraintValue : undefined;
                    if (value === undefined || value === null)
                        return "";
                    if (isRange)
                        return String(high ? value.y : value.x);
                    return String(value);
                }
                function showStored() {
                    lowField.text = Qt.binding(() => valueText(false));
                    highField.text = Qt.binding(() => valueText(true));
                }
                function commit() {
                    if (!root.io)
                        return;
                    if (isRange && (!lowField.acceptableInput || !highField.acceptableInput))
                        return;
                    // What the manager would refuse is not sent: a range upside down, a pattern
                    // that is empty or does not compile.
                    refused = isRange ? Number(lowField.text) > Number(highField.text)
                                      : isPattern && (lowField.text.length === 0 || !OmbClassManager.isRegexValid(lowField.text));
                    if (refused) {
                        showStored();
                        return;
                    }
                    OmbClassManager.updateIOConstraintValue(root.packageOrClass, root.io, lowField.text,
                                                            isRange ? highField.text : "");
                }
                // A field left shows the stored value again, unless it holds one bound of a range
                // whose other bound is still to be typed.
                function fieldLeft() {
                    if (!lowField.activeFocus && !highField.activeFocus && !halfTyped)
                        showStored();
                }
                TextField {
                    id: lowField
                    objectName: "ioConstraintField"
                    width: 160
                    enabled: root.editable
                    validator: parent.validator
                    placeholderText: parent.isRange ? qsTr("Low") : parent.isPattern ? qsTr("Pattern")
                                     : root.io && root.io.constraintType === IOConstraintType.MAX ? qsTr("Maximum") : qsTr("Minimum")
                    readonly property bool badPattern: parent.isPattern && !OmbClassManager.isRegexValid(text)
                    color: parent.refused || badPattern ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    text: parent.valueText(false)
                    onTextEdited: parent.refused = false
                    onActiveFocusChanged: if (!activeFocus) Qt.callLater(parent.fieldLeft)
                    // Return on an incomplete number puts the stored value back.
                    Keys.onReturnPressed: event => {
                        if (!acceptableInput)
                            text = Qt.binding(() => parent.valueText(false));
                        event.accepted = false;
                    }
                    onEditingFinished: if (!badPattern && text !== parent.valueText(false)) parent.commit()
                }
                TextField {
                    id: highField
                    objectName: "ioConstraintHighField"
                    visible: parent.isRange
                    width: 160
                    enabled: root.editable
                    validator: parent.validator
                    placeholderText: qsTr("High")
                    color: parent.refused ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    text: parent.valueText(true)
                    onTextEdited: parent.refused = false
                    onActiveFocusChanged: if (!activeFocus) Qt.callLater(parent.fieldLeft)
                    Keys.onReturnPressed: event => {
                        if (!acceptableInput)
                            text = Qt.binding(() => parent.valueText(true));
                        event.accepted = false;
                    }
                    onEditingFinished: if (text !== parent.valueText(true)) parent.commit()
                }
                Text {
                    objectName: "ioConstraintHint"
                    visible: parent.halfTyped
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("A range needs both bounds")
                    font.pixelSize: 12
                    color: ArbeloUISketchTheme.grey10
                }
                ActionButton {
                    objectName: "ioConstraintRemove"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.editable
                    text: qsTr("Remove the constraint")
                    icon: U.OmbarbeloFont.iconDelete
                    onClicked: {
                        root.constraintRevealed = false;
                        OmbClassManager.updateIOConstraintType(root.packageOrClass, root.io, IOConstraintType.NONE);
                    }
                }
            }
            DescriptionArea {
                id: descriptionField
                objectName: "ioDescriptionField"
                visible: root.showDescription
                width: parent ? Math.min(parent.width, 600) : 300
                // Revealed by its action: ready for typing.
                Connections {
                    target: root.io
                    ignoreUnknownSignals: true
                    function onForceDescriptionTextAreaVisible() { Qt.callLater(descriptionField.focusText); }
                }
                editable: root.editable
                description: root.io ? root.io.description : ""
                onEdited: text => {
                    if (root.io && text !== root.io.description)
                        OmbClassManager.updateIODescription(root.packageOrClass, root.io, text);
                }
            }
            DetailedTypeItem {
                objectName: "ioDetailedType"
                visible: root.showDetailedType
                io: root.io
                classObject: root.packageOrClass
                editable: root.editable
                specificationRevealed: root.specificationRevealed
            }
        }
    }
}
