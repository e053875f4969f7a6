import QtQuick
import QtQuick.Controls
import Text 1.0

// A rich-text note: its background and border, and the text edited in place.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: true
    readonly property bool allowsVerticalResizing: true
    implicitWidth: 200
    implicitHeight: 180

    Rectangle {
        anchors.fill: parent; radius: 8
        visible: root.controller ? (root.controller.fillColor !== -1 || root.controller.borderColor !== -1) : true
        color: root.controller && root.controller.fillColor !== -1 ? Qt.rgba(0.85, 0.85, 0.85, root.controller.fillOpacity) : "transparent"
        border.width: root.controller && root.controller.borderColor !== -1 ? root.controller.borderWidth : 0
        border.color: "#82AAFF"
    }
    CustomRichTextArea {
        id: area
        objectName: "textArea"
        anchors.fill: parent; anchors.margins: 12
        text: root.controller ? root.controller.text : ""
        verticalAlignment: root.controller ? root.controller.verticalAlignment : Qt.AlignVCenter
        onEditingFinished: if (root.controller) root.controller.updateText(area.isEmpty ? "" : area.text)
    }
    Component.onDestruction: if (root.controller) root.controller.updateText(area.isEmpty ? "" : area.text, true)
}
