import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Arbelo.SystemView
import Arbelo.SystemView.Palette
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo 1.0
import Container 1.0

// The container's palette: its name, its background (a colour or an image, and its opacity) and
// its border colour. The first swatch of each row takes the colour away.
GroupToolInstancePalette {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var theme: SystemViewTheme.palette
    readonly property var colors: [SystemDocumentColor.NONE, SystemDocumentColor.GREY, SystemDocumentColor.DARK_GREY,
                                   SystemDocumentColor.YELLOW, SystemDocumentColor.CYAN, SystemDocumentColor.ORANGE,
                                   SystemDocumentColor.PINK, SystemDocumentColor.GREEN, SystemDocumentColor.BLUE,
                                   SystemDocumentColor.RED]
    minimumWidth: 244
    allowsVerticalResizing: false

    // One swatch of a colour row: the document colour (a crossed ring for none), ringed while chosen.
    component Swatch: Rectangle {
        id: swatch
        required property int value
        required property bool chosen
        required property bool filled
        signal picked()
        width: 20; height: 20; radius: 10
        color: filled && value !== SystemDocumentColor.NONE ? root.theme.rawColor(value) : "transparent"
        border.width: chosen ? 3 : filled ? 1 : 2
        border.color: chosen ? root.theme.textColor
                    : value === SystemDocumentColor.NONE || filled ? root.theme.toolDefaultBorderColor : root.theme.rawColor(value)
        Rectangle {
            visible: swatch.value === SystemDocumentColor.NONE
            anchors.centerIn: parent
            width: 2; height: parent.height - 4
            rotation: 45
            color: root.theme.toolDefaultBorderColor
        }
        MouseArea { anchors.fill: parent; onClicked: swatch.picked() }
    }
    component Caption: Text {
        color: root.theme.textColor
        opacity: 0.7
        font.family: "Asap"; font.pixelSize: 13; font.bold: true
    }

    Column {
        id: column
        width: 224
        spacing: 8

        S.TextfieldSmallDark {
            id: nameField
            objectName: "nameField"
            width: parent.width
            selectByMouse: true
            placeholderText: qsTr("Name (optional)")
            Binding on text { when: !nameField.activeFocus; value: root.instance ? root.instance.name : ""; restoreMode: Binding.RestoreNone }
            onActiveFocusChanged: if (activeFocus && root.controller) root.controller.saveName()
            onTextEdited: if (root.controller) root.controller.updateName(text, true)
            onEditingFinished: if (root.controller) root.controller.updateName(text)
        }
        Caption { text: qsTr("Background") }
        Row {
            spacing: 2
            Repeater {
                model: root.colors
                Swatch {
                    required property int modelData
                    objectName: "fillColor" + modelData
                    value: modelData
                    filled: true
                    chosen: root.controller !== null && !root.controller.hasFillImage && root.controller.fillColor === modelData
                    onPicked: root.controller.updateFillColor(modelData)
                }
            }
        }
        // The image chooser: a file dialog opened by the button (in imagesDirectory), or the path
        // typed in the field (a "file:" URL or "~/" is taken too) and applied by Return.
        Row {
            spacing: 4
            S.TextfieldSmallDark {
                id: imagePath
                objectName: "imagePath"
                width: column.width - 28
                selectByMouse: true
                placeholderText: qsTr("Select an image...")
                ToolTip.visible: hovered && text.length > 0
                ToolTip.text: text
                Binding on text { when: !imagePath.activeFocus; value: root.controller ? root.controller.imageFilePath : ""; restoreMode: Binding.RestoreNone }
                // Return keeps the focus until the typed path is taken, then shows the container's path.
                loseFocusOnCanceledOrAccepted: false
                onActiveFocusChanged: if (activeFocus && text === "" && root.controller) text = root.controller.imagesDirectory + "/"
                onAccepted: {
                    if (root.controller)
                        root.controller.updateFillImage(text)
                    focus = false
                }
            }
            SystemViewButtonIconDark {
                objectName: "chooseImageButton"
                anchors.verticalCenter: imagePath.verticalCenter
                text: "\u2026"
                toolTipText: qsTr("Select an image")
                onClicked: imageDialog.open()
            }
        }
        FileDialog {
            id: imageDialog
            objectName: "imageDialog"
            title: qsTr("Select an image")
            // Shown in the palette's window (the palette is made before it is placed in one).
            parentWindow: root.Window.window
            fileMode: FileDialog.OpenFile
            nameFilters: [qsTr("Images (*.png *.jpg *.jpeg *.bmp *.svg *.svgz *.pbm *.xbm *.xpm *.gif *.icns *.ico *.tga *.tiff *.wbmp *.webp)")]
            currentFolder: root.controller && root.controller.imagesDirectory.length > 0
                           ? "file://" + root.controller.imagesDirectory : ""
            onAccepted: if (root.controller) root.controller.updateFillImage(selectedFile.toString())
        }
        Caption {
            text: qsTr("Opacity")
            visible: opacityRow.visible
        }
        Row {
            id: opacityRow
            spacing: 6
            visible: root.controller !== null && (root.controller.hasFillImage || root.controller.fillColor !== SystemDocumentColor.NONE)
            S.SliderDark {
                id: opacitySlider
                objectName: "opacitySlider"
                width: column.width - 56
                height: 24
                from: 0; to: 1; stepSize: 0.01
                value: root.controller ? root.controller.fillOpacity : 0
                onMoved: root.controller.updateFillOpacity(value, true)
                onPressedChanged: if (!pressed) root.controller.updateFillOpacity(value)
            }
            S.TextfieldSmallDark {
                id: opacityField
                objectName: "opacityField"
                width: 50
                selectByMouse: true
                horizontalAlignment: Text.AlignHCenter
                validator: IntValidator { bottom: 0; top: 100 }
                Binding on text { when: !opacityField.activeFocus; value: root.controller ? String(Math.round(root.controller.fillOpacity * 100)) : ""; restoreMode: Binding.RestoreNone }
                loseFocusOnCanceledOrAccepted: false
                onEditingFinished: if (root.controller && acceptableInput) root.controller.updateFillOpacity(Number(text) / 100)
                onAccepted: focus = false
            }
        }
        Caption { text: qsTr("Border") }
        Row {
            spacing: 2
            Repeater {
                model: root.colors
                Swatch {
                    required property int modelData
                    objectName: "borderColor" + modelData
                    value: modelData
                    filled: false
                    chosen: root.controller !== null && root.controller.borderColor === modelData
                    onPicked: root.controller.updateBorderColor(modelData)
                }
            }
        }
    }
}
