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
