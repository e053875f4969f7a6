import QtQuick
import QtQuick.Controls
import Container 1.0

// A container in a system view: its background (a colour or an image, at its opacity), its border
// and its name as a header.
Item {
    id: root
    property var instance: null
    property real zoom: 1
    property bool isSelected: false
    readonly property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: controller ? controller.allowsHorizontalAndVerticalResizing : true
    readonly property bool allowsVerticalResizing: allowsHorizontalResizing
    readonly property bool allowsCornerResizing: true
    readonly property bool showsImage: controller !== null && controller.hasFillImage && controller.fillOpacity > 0
    readonly property bool showsColor: controller !== null && !showsImage && controller.fillOpacity > 0
                                       && controller.fillColor !== -1
    implicitWidth: 400
    implicitHeight: 300

    Rectangle {
        id: background
        objectName: "containerBackground"
        anchors.fill: parent
        radius: root.showsColor ? 5 : 0
        visible: root.showsColor || (root.isSelected && !root.showsImage)
        color: root.showsColor ? Qt.rgba(0.5, 0.5, 0.5, root.controller.fillOpacity) : Qt.rgba(0.3, 0.5, 0.9, 0.15)
    }
    Image {
        objectName: "containerImage"
        anchors.fill: parent
        visible: root.showsImage
        opacity: root.controller ? root.controller.fillOpacity : 1
        source: root.showsImage ? root.controller.fillImage : ""
        fillMode: Image.Stretch
        asynchronous: true
    }
    Rectangle {
        anchors.fill: parent
        visible: root.isSelected && root.showsImage
        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: background.radius
        visible: root.controller !== null && root.controller.borderColor !== -1 && !root.isSelected
        border.width: root.zoom > 1 ? 1 : Math.ceil(1 / Math.max(root.zoom, 0.01))
        border.color: "#82AAFF"
    }
    Text {
        id: header
        objectName: "containerHeader"
        x: 8; y: 8; width: root.width - 16
        text: root.instance ? root.instance.name : ""
        font.family: "Asap Condensed"; font.pixelSize: 20; font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: "#17191E"
        style: root.showsImage ? Text.Outline : Text.Normal
        styleColor: "white"
        ToolTip.visible: truncated && headerArea.containsMouse
        ToolTip.text: text
        MouseArea { id: headerArea; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
    }
}
