// Design symbol MenuMenu: a menu of actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchMenu {
    id: root

    property alias override_defaultBackground: defaultBackgroundInstance.contentItem

    // A design preview; every user assigns the menu's content.
    contentData: [
        Action { text: qsTr("Action 1") },
        Action { text: qsTr("Action 2") }
    ]

    delegate: UIElementsMenuItemMenuItem {
        // The menu's width follows its widest item.
        onImplicitWidthChanged: root.adjustWidth()
    }

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 68
        implicitHeight: 28
        SketchSymbolInstance {
            id: defaultBackgroundInstance
            anchors.fill: parent
            contentItem: UIElementsBackgroundMenuBackground {}
        }
    }
}
