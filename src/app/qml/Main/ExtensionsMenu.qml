import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0 as Framework

// The extensions that ask for the modules menu, in its order, by their label and icon: a click
// opens (or raises) the extension's window and closes the menu; "No extension available" without
// any. Escape or a press outside its button closes it.
Popup {
    id: root
    objectName: "extensionsPopup"
    width: 230
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    background: Rectangle { radius: 5; color: "#212431"; border.color: "#4e5156" }
    contentItem: Column {
        Repeater {
            id: entries
            model: Framework.SortFilterModulePluginsInModulesMenu {
                sourceModel: Framework.PluginManager.extensionPlugins
            }
            delegate: ExtensionsMenuItem {
                width: root.width
                last: index === entries.count - 1
                onClicked: {
                    root.close()
                    qtObject.open()
                }
            }
        }
        Label {
            objectName: "noExtensionLabel"
            visible: entries.count === 0
            padding: 12
            text: qsTr("No extension available")
        }
    }
}
