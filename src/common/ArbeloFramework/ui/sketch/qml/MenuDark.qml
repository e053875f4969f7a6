// Design symbol MenuDark: a menu of actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchMenu {
    id: root

    property alias defaultBackground: backgroundItem.partData

    // A design preview; every user assigns the menu's content.
    contentData: [
        Action { text: qsTr("Action 1") },
        Action { text: qsTr("Action 2") }
    ]

    delegate: UIElementsMenuItemMenuItemDark {
        // The menu's width follows its widest item.
        onImplicitWidthChanged: root.adjustWidth()
    }

    background: SketchControlImagePart {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 68
        implicitHeight: 28
        partData: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__96002E08-8D9D-D0A6-627E-513A914C1E6E.png"
            leftInset: -4
            topInset: -4
            rightInset: -4
            bottomInset: -4
        }
    }
}
