import QtQuick
import QtQuick.Controls
import Container 1.0

// The container's palette: its name, its background (a colour or an image, and its opacity) and
// its border colour.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property var colors: [0, 8, 1, 2, 3, 4, 5, 6, 7]
    readonly property var swatches: ["#C4C4C4", "#6B6B6B", "#F6D55C", "#5CC8F6", "#F69A5C", "#F65CA8", "#5CF68A", "#5C7CF6", "#F65C5C"]
    implicitWidth: 244
    implicitHeight: column.y + column.height + 8

    Column {
        id: column
        x: 8; y: 8; width: root.width - 16; spacing: 6

        TextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            placeholderText: qsTr("Name (optional)")
            text: root.instance ? root.instance.name : ""
            onActiveFocusChanged: if (activeFocus && root.controller) root.controller.saveName()
            onTextEdited: if (root.controller) root.controller.updateName(text, true)
            onEditingFinished: if (root.controller) root.controller.updateName(text)
        }
        Text { text: qsTr("Background"); color: "#9F9F9F"; font.family: "Asap"; font.pixelSize: 14 }
        Row {
            spacing: 4
            Repeater {
                model: root.colors.length
                Rectangle {
                    objectName: "fillColor" + root.colors[index]
                    width: 20; height: 20; radius: 10
                    color: root.swatches[index]
                    border.width: root.controller && root.controller.fillColor === root.colors[index] ? 2 : 0
                    border.color: "#17191E"
                    MouseArea { anchors.fill: parent; onClicked: root.controller.updateFillColor(root.colors[index]) }
                }
            }
        }
        // The image chooser: the typed path of an image file (starting in imagesDirectory when empty;
        // a "file:" URL or "~/" is taken too).
        TextField {
            objectName: "imagePath"
            width: parent.width
            placeholderText: qsTr("Select an image...")
            text: root.controller ? root.controller.imageFilePath : ""
            ToolTip.text: qsTr("Select an image") + " — " + qsTr("Images (*.png *.jpg *.jpeg *.bmp *.svg *.svgz *.pbm *.xbm *.xpm *.gif *.icns *.ico *.tga *.tiff *.wbmp *.webp)")
            onActiveFocusChanged: if (activeFocus && text === "" && root.controller) text = root.controller.imagesDirectory + "/"
            onAccepted: if (root.controller) root.controller.updateFillImage(text)
        }
        // Why the typed file gave no image.
        Text {
            objectName: "imageError"
            width: parent.width
            visible: text.length > 0
            text: root.controller ? root.controller.imageError : ""
            wrapMode: Text.Wrap
            font.pixelSize: 12
            font.italic: true
            color: "#FF0000"
        }
        Row {
            spacing: 6
            visible: root.controller !== null && (root.controller.hasFillImage || root.controller.fillColor !== -1)
            Slider {
                id: opacitySlider
                objectName: "opacitySlider"
                width: column.width - 70
                from: 0; to: 1; stepSize: 0.01
                value: root.controller ? root.controller.fillOpacity : 0
                onMoved: root.controller.updateFillOpacity(value, true)
                onPressedChanged: if (!pressed) root.controller.updateFillOpacity(value)
            }
            TextField {
                objectName: "opacityField"
                width: 60
                validator: IntValidator { bottom: 0; top: 100 }
                text: root.controller ? Math.round(root.controller.fillOpacity * 100) : ""
                onEditingFinished: root.controller.updateFillOpacity(Number(text) / 100)
            }
        }
        Text { text: qsTr("Border"); color: "#9F9F9F"; font.family: "Asap"; font.pixelSize: 14 }
        Row {
            spacing: 4
            Repeater {
                model: root.colors.length
                Rectangle {
                    objectName: "borderColor" + root.colors[index]
                    width: 20; height: 20; radius: 10
                    color: "transparent"
                    border.width: root.controller && root.controller.borderColor === root.colors[index] ? 4 : 2
                    border.color: root.swatches[index]
                    MouseArea { anchors.fill: parent; onClicked: root.controller.updateBorderColor(root.colors[index]) }
                }
            }
        }
    }
}
