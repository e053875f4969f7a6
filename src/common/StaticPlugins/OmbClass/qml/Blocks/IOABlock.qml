import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.Blocks 1.0
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0

// Block of one input, output or attribute: name, value type, description and constraint.
BaseBlock {
    id: root

    objectName: "ioaBlock_" + (io ? io.name : "")
    readonly property var io: block
    readonly property bool editable: packageOrClass !== null && !packageOrClass.immutable
    property bool descriptionRevealed: false
    property bool constraintRevealed: false
    readonly property bool showDescription: io !== null && (io.description.length > 0 || descriptionRevealed)
    readonly property bool showConstraint: io !== null && (io.constraintType !== IOConstraintType.NONE || constraintRevealed)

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
    Component.onCompleted: if (!showDescription && !showConstraint) expand()
    onFocusOnAdd: {
        expand();
        root.forceActiveFocus();
    }

    Connections {
        target: root.io
        ignoreUnknownSignals: true
        function onForceDescriptionTextAreaVisible() { root.descriptionRevealed = true; root.expand(); }
        function onForceConstraintTextfieldVisible() { root.constraintRevealed = true; root.expand(); }
    }

    bodyComponent: Component {
        Column {
            spacing: 4
            Row {
                spacing: 12
                height: 32
                TextField {
                    id: nameField
                    objectName: "ioNameField"
                    width: 220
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
                Text {
                    objectName: "ioValueType"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.io ? IOValueType.enumToString(root.io.valueType) : ""
                    font.pixelSize: 14
                    color: ArbeloUISketchTheme.grey10
                }
                // The constraint's kind, among those the value type allows.
                ComboBox {
                    objectName: "ioConstraintKind"
                    visible: root.editable && root.io !== null && root.io.possibleConstraints.count > 1
                    width: 140
                    model: root.io ? root.io.possibleConstraints : null
                    textRole: "name"
                    valueRole: "value"
                    currentIndex: root.io ? indexOfValue(root.io.constraintType) : -1
                    onActivated: {
                        if (root.io && currentValue !== root.io.constraintType)
                            OmbClassManager.updateIOConstraintType(root.packageOrClass, root.io, currentValue);
                    }
                }
                Text {
                    objectName: "ioConstraintText"
                    visible: root.io !== null && root.io.constraintType !== IOConstraintType.NONE
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.io ? qsTr("Constraint: %1 %2").arg(IOConstraintType.enumToString(root.io.constraintType))
                                                            .arg(root.io.constraintValue === undefined ? "" : String(root.io.constraintValue)) : ""
                    font.pixelSize: 14
                    color: ArbeloUISketchTheme.grey10
                }
            }
            // The constraint's value: one field, or the low and high bounds of a range. A text
            // the manager refuses (not a number, an upside-down range, a bad pattern) is shown in
            // error and the constraint stays as it was.
            Row {
                objectName: "ioConstraintRow"
                visible: root.showConstraint && root.io.constraintType !== IOConstraintType.NONE
                spacing: 8
                property bool refused: false
                readonly property bool isRange: root.io !== null && root.io.constraintType === IOConstraintType.RANGE
                function valueText(high) {
                    const value = root.io ? root.io.constraintValue : undefined;
                    if (value === undefined || value === null)
                        return "";
                    if (isRange)
                        return String(high ? value.y : value.x);
                    return String(value);
                }
                function commit() {
                    if (!root.io)
                        return;
                    refused = !OmbClassManager.updateIOConstraintValue(root.packageOrClass, root.io, lowField.text,
                                                                       isRange ? highField.text : "");
                    if (refused) {
                        lowField.text = Qt.binding(() => valueText(false));
                        highField.text = Qt.binding(() => valueText(true));
                    }
                }
                TextField {
                    id: lowField
                    objectName: "ioConstraintField"
                    width: 160
                    enabled: root.editable
                    color: parent.refused ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    text: parent.valueText(false)
                    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => parent.valueText(false))
                    onEditingFinished: if (text !== parent.valueText(false)) parent.commit()
                }
                TextField {
                    id: highField
                    objectName: "ioConstraintHighField"
                    visible: parent.isRange
                    width: 160
                    enabled: root.editable
                    text: parent.valueText(true)
                    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => parent.valueText(true))
                    onEditingFinished: if (text !== parent.valueText(true)) parent.commit()
                }
            }
            TextField {
                id: descriptionField
                objectName: "ioDescriptionField"
                visible: root.showDescription || root.editable
                width: parent ? Math.min(parent.width, 600) : 300
                enabled: root.editable
                placeholderText: qsTr("Description")
                text: root.io ? root.io.description : ""
                onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.io ? root.io.description : "")
                onEditingFinished: {
                    if (root.io && text !== root.io.description)
                        OmbClassManager.updateIODescription(root.packageOrClass, root.io, text);
                }
            }
        }
    }
}
