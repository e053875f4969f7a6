import QtQuick
import QtQuick.Controls
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0
import "../../Overlays"

// Editor of an IO's detailed type: its category, a name searched among the library's detailed types
// of the IO's value type, and its specification. Choosing a listed name gives that type to the IO,
// a new name creates the type in the library (one step), an empty name clears the IO's type.
Column {
    id: root

    property var io: null
    property var classObject: null
    property bool editable: false
    property bool specificationRevealed: false
    // The category of a type still to be created.
    property int newCategory: DetailedTypeCategory.CUSTOM
    readonly property var detailedType: io ? io.detailedType : null
    readonly property var library: SystemDocumentHandler.document ? SystemDocumentHandler.document.library : null

    function fits(type) {
        return type !== null && root.io !== null && type.ioValueType === root.io.valueType;
    }
    // The library's type of that name for the IO (looked up by name, not through the search, which
    // takes some characters of the typed text as a pattern).
    function listedType(name) {
        const types = root.library ? root.library.detailedTypes : null;
        for (let i = 0; types && i < types.count; ++i) {
            const type = types.get(i);
            if (type && type.name === name && fits(type))
                return type;
        }
        return null;
    }
    function choose(type) {
        if (root.io && root.classObject && type && type !== root.detailedType)
            OmbClassManager.updateIODetailedType(root.classObject, root.io, type);
        nameField.text = Qt.binding(() => root.detailedType ? root.detailedType.name : "");
        nameField.searching = false;
    }
    function validate(text) {
        const name = text.trim();
        nameField.searching = false;
        if (!root.io || !root.classObject)
            return;
        if (name.length === 0) {
            OmbClassManager.clearIODetailedType(root.classObject, root.io);
            return;
        }
        const listed = listedType(name);
        if (listed)
            choose(listed);
        else if (!root.detailedType || name !== root.detailedType.name)
            OmbClassManager.createAndRegisterDetailedType(root.classObject, root.io, root.newCategory, name,
                                                          specification.text);
    }

    spacing: 4
    Row {
        spacing: 8
        height: 30
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Detailed type")
            font.pixelSize: 13
            color: ArbeloUISketchTheme.grey10
        }
        ComboBox {
            id: category
            objectName: "detailedTypeCategory"
            width: 130
            enabled: root.editable
            model: OmbClassManager.allDetailedTypeCategories
            textRole: "name"
            valueRole: "value"
            currentIndex: count > 0 ? indexOfValue(root.detailedType ? root.detailedType.category : root.newCategory) : -1
            onActivated: {
                if (!root.detailedType)
                    root.newCategory = currentValue;
                else if (currentValue !== root.detailedType.category)
                    OmbClassManager.updateIODetailedTypeCategory(root.classObject, root.io, root.detailedType, currentValue);
            }
        }
        TextField {
            id: nameField
            objectName: "detailedTypeNameField"
            // True while the user types: the matching names show below.
            property bool searching: false
            width: 220
            enabled: root.editable
            placeholderText: qsTr("Name (required)")
            placeholderTextColor: specification.text.length > 0 ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.grey4
            text: root.detailedType ? root.detailedType.name : ""
            onTextEdited: searching = true
            onActiveFocusChanged: {
                if (!activeFocus) {
                    searching = false;
                    text = Qt.binding(() => root.detailedType ? root.detailedType.name : "");
                }
            }
            onAccepted: root.validate(text)
            Keys.onEscapePressed: {
                searching = false;
                text = Qt.binding(() => root.detailedType ? root.detailedType.name : "");
            }
        }
        DetailedTypeActionsOverlay {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.editable
            io: root.io
            classObject: root.classObject
        }
    }
    // The library's detailed types whose names match the typed text, in name order.
    ListView {
        id: matches
        objectName: "detailedTypeMatches"
        x: category.width + 8 + 100
        width: 220
        height: visible ? Math.min(contentHeight, 110) : 0
        visible: nameField.searching && nameField.activeFocus
        clip: true
        model: SortFilterDetailedType {
            sourceModel: root.library ? root.library.detailedTypes : null
            // What the user types, never the name the document gave the field.
            searchPattern: nameField.searching ? nameField.text : ""
        }
        delegate: Rectangle {
            readonly property var type: model.QtObject
            readonly property bool shown: root.fits(type)
            objectName: "detailedTypeMatch_" + (type ? type.name : "")
            width: matches.width
            height: shown ? 22 : 0
            visible: shown
            color: pick.containsMouse ? ArbeloUISketchTheme.grey3 : ArbeloUISketchTheme.grey1
            Text {
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                text: parent.type ? parent.type.name + "  (" + DetailedTypeCategory.enumToString(parent.type.category) + ")" : ""
                font.pixelSize: 13
                color: ArbeloUISketchTheme.missingSwatch2A2A2A
            }
            // Chosen on press: the name field keeps its focus until the choice is made.
            MouseArea {
                id: pick
                anchors.fill: parent
                hoverEnabled: true
                onPressed: root.choose(parent.type)
            }
        }
    }
    TextArea {
        id: specification
        objectName: "detailedTypeSpecification"
        visible: root.specificationRevealed || (root.detailedType !== null && root.detailedType.specification.length > 0)
        width: 480
        height: visible ? Math.max(60, implicitHeight) : 0
        enabled: root.editable
        placeholderText: qsTr("Specification")
        text: root.detailedType ? root.detailedType.specification : ""
        background: Rectangle { color: ArbeloUISketchTheme.grey1; border.color: ArbeloUISketchTheme.grey4 }
        onEditingFinished: {
            if (root.detailedType && text !== root.detailedType.specification)
                OmbClassManager.updateIODetailedTypeSpecification(root.classObject, root.io, root.detailedType, text);
        }
    }
}
