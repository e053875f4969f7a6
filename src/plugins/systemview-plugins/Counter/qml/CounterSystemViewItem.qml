import QtQuick
import Arbelo.SystemView
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo.UI 1.0

// The counter: count / total in a header row between the "input" and "output" connection points;
// expanded, the reset button and the total input, each beside its connection point. Its body takes
// the theme's tool colours.
ToolInstanceViewItem {
    id: root
    cornerRadius: 6
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    implicitWidth: 138
    implicitHeight: 94

    Row {
        x: 14; y: 6; height: 24; spacing: 4
        Text {
            objectName: "count"
            width: (root.width - 46) / 2; height: 24
            text: root.controller ? root.controller.counterCurrentValue : 0
            color: SystemViewTheme.palette.textColor; font.family: "Asap"; font.bold: true; font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        }
        Text {
            width: 10; height: 24; text: "/"; color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        S.TextfieldSmallDark {
            id: total
            objectName: "totalField"
            width: (root.width - 46) / 2; height: 24
            selectByMouse: true
            validator: IntValidator { bottom: 1 }
            errorMessage.text: acceptableInput ? "" : qsTr("Value cannot be 0")
            horizontalAlignment: text.length === 0 || parseInt(text) > 0 ? Text.AlignHCenter : Text.AlignLeft
            onEditingFinished: if (root.controller && text.length > 0) root.controller.updateTotal(parseInt(text))
            Binding on text { when: !total.activeFocus; value: root.controller ? String(root.controller.counterFinalValue) : "1"; restoreMode: Binding.RestoreNone }
        }
    }
    // Expanded: the "reset" row (a button named after the input) and the "total" row (the input's
    // name), beside their connection points. Collapsed: one dot for them while any is linked.
    readonly property bool expanded: controller ? controller.isExpanded : true
    S.ButtonTextIo {
        objectName: "resetButton"
        visible: root.expanded
        x: 11; y: 34; height: 22
        text: root.controller && root.controller.reset ? root.controller.reset.name : "reset"
        onClicked: if (root.controller) root.controller.resetCounter()
    }
    ToolIOText {
        objectName: "totalName"
        visible: root.expanded
        x: 16; y: 58; width: root.width - 26; height: 22
        verticalAlignment: Text.AlignVCenter
        font.family: "Asap Condensed"; font.pixelSize: 16
        text: root.controller && root.controller.total ? root.controller.total.name : "total"
    }
    // The IOs' connection points, where the tool paints its ports ("reset" and "total" are hidden
    // while collapsed: the dot below stands for them).
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.input : null; zoom: root.zoom }
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.output : null; zoom: root.zoom }
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.reset : null; zoom: root.zoom; visible: root.expanded }
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.total : null; zoom: root.zoom; visible: root.expanded }
    FakeIOConnectionPoint {
        objectName: "collapsedInputs"
        visible: root.controller ? !root.expanded && root.controller.shownInputsHaveLinks : false
        pointColor: S.ArbeloUISketchTheme.white
        x: -width / 2; y: root.height - 4 - 11 - height / 2
    }
    HoverHandler { id: hover }
    // Expands or collapses the inputs; shown while the tool is hovered.
    SystemViewButtonIconDark {
        objectName: "expandButton"
        visible: hover.hovered
        width: 60; height: 16
        anchors.horizontalCenter: parent.horizontalCenter; anchors.verticalCenter: parent.bottom
        text: OmbarbeloFont.iconArrowDown
        font: OmbarbeloFont.font
        rotation: root.expanded ? 180 : 0
        onClicked: if (root.controller) root.controller.expandOrCollapse(!root.expanded)
    }
}
