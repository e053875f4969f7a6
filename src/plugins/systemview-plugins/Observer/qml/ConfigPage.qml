import QtQuick
import QtQuick.Controls
import ObserverPlugin 1.0

// The decoder of the observed value: a choice for DATA and STRING values, the type's name otherwise.
Item {
    id: root
    property var controller: null
    readonly property int valueType: controller ? controller.valueType : 0
    implicitWidth: 200
    implicitHeight: 32

    ComboBox {
        objectName: "decoderChoice"
        visible: root.valueType === 6 || root.valueType === 3
        y: 4; width: parent.width
        model: root.controller ? (root.valueType === 6 ? root.controller.availableDataDecoderTypes : root.controller.availableStringDecoderTypes) : null
        textRole: "name"
        valueRole: "value"
        onActivated: {
            if (root.valueType === 6) root.controller.updateSelectedDataDecoderType(currentValue)
            else root.controller.updateSelectedStringDecoderType(currentValue)
        }
    }
    Text {
        visible: !(root.valueType === 6 || root.valueType === 3)
        y: 8; color: "white"; font.family: "Asap"
        font.pixelSize: root.controller && !root.controller.hasValue ? 12 : 14
        font.italic: root.controller && !root.controller.hasValue
        text: root.controller && !root.controller.hasValue && !(root.controller.input && root.controller.input.hasLinks)
              ? qsTr("Map to an output") : String(root.valueType)
    }
}
