import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The audio source of the microphone, among the platform's audio inputs; closed by the button at
// the right of its title.
ToolInstancePalette {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var devices: controller ? controller.inputDevices : []
    title: instance && instance.toolName ? instance.toolName : qsTr("Microphone")
    minimumWidth: 230
    minimumHeight: 96
    implicitWidth: 230
    implicitHeight: 96

    Text {
        id: subtitle
        x: 8; y: -8
        text: qsTr("Audio source")
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium
    }
    I.ComboboxSmallDarkUntypedData {
        id: sources
        objectName: "sources"
        x: 8; y: subtitle.y + subtitle.height + 4; width: root.width - 16
        model: root.devices
        textRole: "description"
        valueRole: "id"
        initialValue: root.controller ? root.controller.activeInputDeviceId : undefined
        readonly property string emptyText: root.devices.length > 0 ? qsTr("Select an input device") : qsTr("No input device available")
        placeholderText: emptyText
        Binding { target: sources.textfield.placeholder; property: "text"; value: sources.emptyText }
        onActivated: (index) => { if (root.controller) root.controller.setInputDevice(root.devices[index].id) }
    }
}
