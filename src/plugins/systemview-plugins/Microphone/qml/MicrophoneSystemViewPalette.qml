import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I
import Arbelo.SystemView

// The audio source of the microphone, among the platform's audio inputs; closed by the button at
// the right of its title.
ToolInstancePaletteRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var devices: controller ? controller.inputDevices : []
    readonly property int headerHeight: 44
    minimumWidth: 230
    minimumHeight: 96
    implicitWidth: 230
    implicitHeight: 96

    // (dark enough for the kit's grey labels to read on it: 4.5 to 1 at least)
    Rectangle { anchors.fill: parent; color: S.ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2 }
    Text {
        objectName: "title"
        x: 12; width: closeButton.x - 20; height: root.headerHeight
        text: root.instance && root.instance.toolName ? root.instance.toolName : qsTr("Microphone")
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    SystemViewButtonIconDark {
        id: closeButton
        objectName: "closeButton"
        x: root.width - width - 10; y: (root.headerHeight - height) / 2
        text: "\u2715"
        onClicked: root.close()
    }
    Text {
        id: subtitle
        x: 8; y: root.headerHeight - 8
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
