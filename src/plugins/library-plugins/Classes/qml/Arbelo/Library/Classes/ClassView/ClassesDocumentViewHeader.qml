import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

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
    // narrower than the name field's start, the 48 px and the actions, the actions on a line of
    // their own below the name (on one line they would lie over the name field's start and beyond
    // the page's left edge).
    Item {
        id: firstLine
        readonly property bool actionsBelow: root.width < nameField.x + 48 + actionsRow.width
        width: root.width
        height: actionsBelow ? 32 + 4 + 24 : 32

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

        TextfieldCondensedLarge {
            id: nameField
            objectName: "pageNameField"
            x: picker.x + picker.width + 8
            // Up to the actions (16 px before them) on their line, else up to the 48 px margin.
            width: Math.max(0, Math.min((firstLine.actionsBelow ? root.width - 48 : actionsRow.x - 16) - x, 420))
            height: 32
            enabled: root.editable
            placeholderText: ""
            // No line breaks, tabs or ":" (which separates the packages of a path).
            validator: ArbeloValidators.packageOrClassName
            readonly property bool taken: root.packageOrClass !== null && text !== root.packageOrClass.name
                                          && root.controller !== null
                                          && root.controller.isPackageOrClassNameAlreadyUsedIn(root.packageOrClass.package, text, root.packageOrClass.isPackage)
            readonly property bool acceptable: !enabled || (text.length > 0 && !taken)
            acceptInput: acceptable
            errorMessage.text: text.length === 0 ? qsTr("Name is mandatory") : qsTr("This name is already used by another %1").arg(root.word)
            // (an element being destroyed has no name any more)
            text: (root.packageOrClass && root.packageOrClass.name) || ""
            onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => (root.packageOrClass && root.packageOrClass.name) || "")
            onEditingFinished: {
                if (acceptable && root.controller && root.packageOrClass)
                    root.controller.updatePackageOrClassName(root.packageOrClass, text);
            }
        }

        Row {
            id: actionsRow
            objectName: "headerActions"
            x: firstLine.actionsBelow ? nameField.x : root.width - 48 - width
            y: firstLine.actionsBelow ? 32 + 4 : (32 - 24) / 2
            spacing: 6
            // Its place is kept while it is hidden, so that hovering the header moves nothing.
            ButtonTextIcon {
                objectName: "versionButton"
                visible: root.editable && root.packageOrClass.version.length === 0
                opacity: hover.hovered ? 1 : 0
                enabled: hover.hovered
                width: 68
                height: 24
                text: qsTr("Version")
                iconItem.text: OmbarbeloFont.iconCreate
                onClicked: {
                    root.controller.updatePackageOrClassVersion(root.packageOrClass, "1.0");
                    versionField.forceActiveFocus();
                    versionField.selectAll();
                }
            }
            // Code generation for an editable class, and the element opened in the library window.
            ButtonTextIcon {
                objectName: "codeGenerationButton"
                visible: root.editable && !root.packageOrClass.isPackage
                height: 24
                text: qsTr("Code generation")
                iconItem.text: OmbarbeloFont.iconCodegen
                onClicked: PluginManager.openExtensionWith(ReservedExtensions.codeGeneration, root.packageOrClass)
            }
            ButtonTextIcon {
                objectName: "openButton"
                visible: root.packageOrClass !== null
                height: 24
                text: qsTr("Open")
                iconItem.text: OmbarbeloFont.iconOpenWindow
                onClicked: PluginManager.openExtensionWith(ReservedExtensions.library, root.packageOrClass)
            }
            // The other actions of an editable element, in the kit's menu (towards the left for a
            // package). (The button's lower 5 px are the gap over its open menu.) It takes no
            // focus: the Return that confirms the move popup would open the menu again.
            MenuButtonRight {
                id: menuButton
                objectName: "menuButton"
                visible: root.editable
                focusPolicy: Qt.NoFocus
                activeFocusOnPress: false
                menu.objectName: "actionsMenu"
                menu.x: root.packageOrClass && root.packageOrClass.isPackage ? menuButton.width - menuButton.menu.width : 0
                // (In place of the actions of the kit's design preview.)
                Component.onCompleted: {
                    while (menu.count > 0)
                        menu.removeItem(menu.itemAt(0));
                    for (const item of [duplicateAction, moveAction, deleteAction])
                        menu.addItem(item);
                }
                UIElementsMenuItemMenuItem {
                    id: duplicateAction
                    objectName: "duplicateAction"
                    text: qsTr("Duplicate %1").arg(root.word)
                    onTriggered: root.controller.duplicatePackageOrClass(root.packageOrClass)
                }
                UIElementsMenuItemMenuItem {
                    id: moveAction
                    objectName: "moveAction"
                    text: qsTr("Move to package...")
                    onTriggered: root.moveRequested()
                }
                UIElementsMenuItemMenuItem {
                    id: deleteAction
                    objectName: "deleteAction"
                    text: qsTr("Delete %1").arg(root.word)
                    onTriggered: root.controller.deletePackageOrClass(root.packageOrClass)
                }
            }
        }
    }

    // The element's version, alone on the second line, on an editable element that has one.
    TextfieldSmall {
        id: versionField
        objectName: "versionField"
        x: 48
        visible: root.editable && root.packageOrClass.version.length > 0
        width: Math.max(200, Math.min(implicitWidth, root.width - 96))
        placeholderText: ""
        text: (root.packageOrClass && root.packageOrClass.version) || ""
        onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => (root.packageOrClass && root.packageOrClass.version) || "")
        onEditingFinished: {
            if (root.controller && root.packageOrClass && text !== root.packageOrClass.version)
                root.controller.updatePackageOrClassVersion(root.packageOrClass, text);
        }
    }
}
