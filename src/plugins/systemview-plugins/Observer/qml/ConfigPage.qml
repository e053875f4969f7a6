import QtQuick
import RuvideviArbelo 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I

// The decoder of the observed value: a choice for DATA and STRING values, the type's name
// otherwise ("Map to an output" while nothing is linked and nothing came).
Item {
    id: root
    property var controller: null
    readonly property int valueType: controller ? controller.valueType : IOValueType.UNKNOWN
    readonly property bool hasChoice: valueType === IOValueType.DATA || valueType === IOValueType.STRING
    readonly property var decoders: controller ? (valueType === IOValueType.DATA ? controller.availableDataDecoderTypes
                                                                                  : controller.availableStringDecoderTypes)
                                               : null
    readonly property int selected: !controller || !controller.currentValue ? -1
                                    : valueType === IOValueType.DATA ? controller.currentValue.selectedDataDecoderType
                                    : controller.currentValue.selectedStringDecoderType
    implicitWidth: 200
    implicitHeight: 32

    // The decoders as rows of the kit's combo box ({name, value}), again when their list changes.
    function entries(model, count) {
        var rows = []
        for (var i = 0; model && i < count; ++i) {
            var item = model.get(i)
            rows.push({ name: item.name, value: item.value })
        }
        return rows
    }

    I.ComboboxSmallDarkEnum {
        id: choice
        objectName: "decoderChoice"
        visible: root.hasChoice
        y: 4; width: parent.width
        model: root.entries(root.decoders, root.decoders ? root.decoders.count : 0)
        textRole: "name"
        valueRole: "value"
        initialValue: root.selected
        placeholderText: qsTr("Select a detailed type")
        Binding { target: choice.textfield.placeholder; property: "text"; value: choice.placeholderText }
        onActivated: (index) => {
            if (!root.controller)
                return
            var value = model[index].value
            if (root.valueType === IOValueType.DATA)
                root.controller.updateSelectedDataDecoderType(value)
            else
                root.controller.updateSelectedStringDecoderType(value)
        }
    }
    Text {
        objectName: "valueTypeName"
        visible: !root.hasChoice
        x: 4; y: 4; height: 24; width: parent.width - 4
        verticalAlignment: Text.AlignVCenter
        readonly property bool unmapped: root.controller ? !root.controller.hasValue && !(root.controller.input && root.controller.input.hasLinks) : true
        color: S.ArbeloUISketchTheme.white
        font.family: "Asap"; font.pixelSize: unmapped ? 12 : 14; font.italic: unmapped
        text: unmapped ? qsTr("Map to an output") : qsTr("%1").arg(IOValueType.enumToString(root.valueType)).toLowerCase()
        elide: Text.ElideRight
    }
}
