import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import RuvideviArbelo 1.0

// Header of a page: name, version and the actions on the package or class.
Column {
    id: root

    property Classes controller: null
    property var packageOrClass: null
    readonly property bool editable: packageOrClass !== null && !packageOrClass.immutable
    readonly property string word: packageOrClass && packageOrClass.isPackage ? qsTr("package") : qsTr("class")

    signal moveRequested()

    spacing: 4
    height: implicitHeight + 2

    HoverHandler { id: hover }

    // The name and the actions on one 32-px line, the actions 48 px from the right edge; on a page
    // too narrow for both, the actions on a line of their own below the name (on one line they
    // would lie over the name and beyond the page's left edge).
    Item {
        id: firstLine
        readonly property real nameMinimumWidth: 160
        readonly property bool actionsBelow: root.width - 48 - actionsRow.width - 16 - nameField.x < nameMinimumWidth
        width: root.width
        height: actionsBelow ? 32 + 4 + actionsRow.height : 32

        I.ButtonColoriconPicker {
            id: picker
            objectName: "colorIconPicker"
            x: 15
            y: (32 - height) / 2
            enabled: root.editable
            initialColor: root.packageOrClass ? root.packageOrClass.color : SystemDocumentColor.GREY
            initialIcon: root.packageOrClass ? root.packageOrClass.icon : SystemDocumentIcon.ICON_CLASS
            onColorSelected: (value) => root.controller.updatePackageOrClassColor(root.packageOrClass, value)
            onIconSelected: (value) => root.controller.updatePackageOrClassIcon(root.packageOrClass, value)
            // The element's own values again after an undo or another element.
            Connections {
                target: root.packageOrClass
                function onColorChanged() { picker.currentColor = root.packageOrClass.color; }
                function onIconChanged() { picker.currentIcon = root.packageOrClass.icon; }
            }
        }

        TextField {
            id: nameField
            objectName: "pageNameField"
            x: picker.x + picker.width + 8
            width: Math.max(80, Math.min((firstLine.actionsBelow ? root.width - 48 : actionsRow.x - 16) - x, 420))
            height: 32
            enabled: root.editable
            font.pixelSize: 20
            font.bold: true
            // No line breaks, tabs or ":" (which separates the packages of a path).
            validator: ArbeloValidators.packageOrClassName
            readonly property bool taken: root.packageOrClass !== null && text !== root.packageOrClass.name
                                          && root.controller !== null
                                          && root.controller.isPackageOrClassNameAlreadyUsedIn(root.packageOrClass.package, text, root.packageOrClass.isPackage)
            readonly property bool acceptable: !enabled || (text.length > 0 && !taken)
            // (an element being destroyed has no name any more)
            text: (root.packageOrClass && root.packageOrClass.name) || ""
            onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => (root.packageOrClass && root.packageOrClass.name) || "")
            onEditingFinished: {
                if (acceptable && root.controller && root.packageOrClass)
                    root.controller.updatePackageOrClassName(root.packageOrClass, text);
            }
        }
        Text {
            objectName: "nameError"
            x: nameField.x + nameField.width + 8
            width: Math.max(0, (firstLine.actionsBelow ? root.width - 8 : actionsRow.x - 8) - x)
            height: 32
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            visible: nameField.enabled && !nameField.acceptable
            text: nameField.text.length === 0 ? qsTr("Name is mandatory") : qsTr("This name is already used by another %1").arg(root.word)
            color: ArbeloUISketchTheme.ombColorErrorOmb
        }

        Row {
            id: actionsRow
            objectName: "headerActions"
            x: Math.max(15, root.width - 48 - width)
            y: firstLine.actionsBelow ? 32 + 4 : (32 - height) / 2
            spacing: 6
            // Its place is kept while it is hidden, so that hovering the header moves nothing.
            Button {
                objectName: "versionButton"
                visible: root.editable && root.packageOrClass.version.length === 0
                opacity: hover.hovered ? 1 : 0
                enabled: hover.hovered
                width: 68
                height: 24
                text: qsTr("Version")
                onClicked: {
                    root.controller.updatePackageOrClassVersion(root.packageOrClass, "1.0");
                    versionField.forceActiveFocus();
                    versionField.selectAll();
                }
            }
            // Code generation for an editable class, and the element opened in the library window.
            Button {
                objectName: "codeGenerationButton"
                visible: root.editable && !root.packageOrClass.isPackage
                height: 24
                text: qsTr("Code generation")
                onClicked: PluginManager.openExtensionWith(ReservedExtensions.codeGeneration, root.packageOrClass)
            }
            Button {
                objectName: "openButton"
                visible: root.packageOrClass !== null
                height: 24
                text: qsTr("Open")
                onClicked: PluginManager.openExtensionWith(ReservedExtensions.library, root.packageOrClass)
            }
            // The other actions of an editable element, in a menu (towards the left for a package).
            Button {
                id: menuButton
                objectName: "menuButton"
                visible: root.editable
                width: 32
                height: 24
                text: "\u22EF"
                onClicked: actionsMenu.open()
                Menu {
                    id: actionsMenu
                    objectName: "actionsMenu"
                    x: root.packageOrClass && root.packageOrClass.isPackage ? menuButton.width - width : 0
                    y: menuButton.height
                    MenuItem {
                        objectName: "duplicateAction"
                        text: qsTr("Duplicate %1").arg(root.word)
                        onTriggered: root.controller.duplicatePackageOrClass(root.packageOrClass)
                    }
                    MenuItem {
                        objectName: "moveAction"
                        text: qsTr("Move to package...")
                        onTriggered: root.moveRequested()
                    }
                    MenuItem {
                        objectName: "deleteAction"
                        text: qsTr("Delete %1").arg(root.word)
                        onTriggered: root.controller.deletePackageOrClass(root.packageOrClass)
                    }
                }
            }
        }
    }

    // The element's version, alone on the second line, on an editable element that has one.
    TextField {
        id: versionField
        objectName: "versionField"
        x: 48
        visible: root.editable && root.packageOrClass.version.length > 0
        width: Math.max(200, Math.min(implicitWidth, root.width - 96))
        text: (root.packageOrClass && root.packageOrClass.version) || ""
        onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => (root.packageOrClass && root.packageOrClass.version) || "")
        onEditingFinished: {
            if (root.controller && root.packageOrClass && text !== root.packageOrClass.version)
                root.controller.updatePackageOrClassVersion(root.packageOrClass, text);
        }
    }
}
