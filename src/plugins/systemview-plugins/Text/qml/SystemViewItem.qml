import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Text 1.0
import Arbelo.SystemView

// A rich-text note: its background and border in the document's colours, the text edited in
// place (the palette styles it through the area's rich-text handler).
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: true
    readonly property var documentColors: ["#787d86", "#e6be3c", "#3cbed2", "#f08232", "#e65aa0", "#5abe6e", "#4682e6", "#dc4646", "#373940"]
    readonly property bool showsFill: controller ? controller.fillColor !== -1 && controller.fillOpacity > 0 : false
    readonly property bool showsBorder: controller ? controller.borderColor !== -1 && controller.borderWidth > 0 : false
    implicitWidth: 200
    implicitHeight: 180

    function colourOf(value, opacity) {
        var c = Qt.color(root.documentColors[value] || root.documentColors[0])
        return Qt.rgba(c.r, c.g, c.b, opacity)
    }
    onControllerChanged: {
        if (!controller)
            return
        controller.textArea = area.textArea
        controller.documentHandler = area.documentHandler
    }

    Rectangle {
        objectName: "noteBackground"
        anchors.fill: parent; radius: 8
        visible: root.showsFill || root.showsBorder
        color: root.showsFill ? root.colourOf(root.controller.fillColor, root.controller.fillOpacity) : "transparent"
        border.width: root.showsBorder ? root.controller.borderWidth : 0
        border.color: root.showsBorder ? root.colourOf(root.controller.borderColor, 1) : "transparent"
    }
    Rectangle {
        anchors.fill: area
        color: S.ArbeloUISketchTheme.ombGreyGrey3InspectorHover; opacity: 0.25
        visible: hover.hovered && !area.textArea.activeFocus
    }
    HoverHandler { id: hover }
    CustomRichTextArea {
        id: area
        objectName: "noteText"
        x: 12; y: 12; width: root.width - 24; height: root.height - 24
        clip: !area.isEmpty
        text: root.controller ? root.controller.text : ""
        locked: root.instance ? root.instance.locked : false
        verticalAlignment: root.controller ? root.controller.verticalAlignment : Qt.AlignVCenter
        backgroundIsDark: root.controller ? root.controller.fillColor === 8 : false
        onEditingFinished: if (root.controller) root.controller.updateText(area.isEmpty ? "" : area.text)
    }
    Connections {
        target: root.controller
        function onDeselectTextIfNeeded() {
            if (!area.textArea.activeFocus)
                area.textArea.deselect()
        }
    }
    Component.onDestruction: if (root.controller) root.controller.updateText(area.isEmpty ? "" : area.text, true)
}
