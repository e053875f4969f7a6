import QtQuick
import QtQuick.Controls
import ZkQuick 1.0
import Arbelo.UI.Sketch 1.0

// The hover actions of a package or element row, laid over the row that asks for them with
// `ZkOverlayItem.group` and `ZkOverlayItem.tag`: an open button, an add button (when
// `showAddButton`) and a menu button whose menu holds `menuContentData`. While the menu is open,
// `heldTarget` keeps the row it was opened for (its row should keep asking for the overlay, so
// that the menu's actions apply to it).
ZkOverlayItem {
    id: root

    property bool showAddButton: false
    property list<QtObject> menuContentData
    property color textColor: ArbeloUISketchTheme.ombColorWhite
    readonly property alias menuOpened: menu.opened
    readonly property alias menu: menu
    property Item heldTarget: null
    // Whether the pointer is over the buttons (which takes the hover from the target: the target
    // should keep asking for the overlay meanwhile).
    readonly property alias hovered: buttonsHover.hovered
    // The width the buttons take at the right of the target.
    readonly property real buttonsWidth: buttons.width + buttons.anchors.rightMargin

    signal openClicked()
    signal addClicked()

    group: "hover"

    component ActionButton: Rectangle {
        id: button
        property string glyph
        signal clicked()
        width: 22
        height: 22
        radius: 3
        color: hovered.hovered || area.pressed ? Qt.rgba(1, 1, 1, area.pressed ? 0.3 : 0.18) : "transparent"
        Text {
            anchors.centerIn: parent
            text: button.glyph
            color: root.textColor
            font.pixelSize: 15
        }
        // Hover is followed without taking it from the row underneath, which keeps the overlay.
        HoverHandler { id: hovered }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        HoverHandler { id: buttonsHover }

        ActionButton {
            objectName: "openAction"
            glyph: "\u2197"
            onClicked: root.openClicked()
        }
        ActionButton {
            objectName: "addAction"
            visible: root.showAddButton
            glyph: "+"
            onClicked: root.addClicked()
        }
        ActionButton {
            id: menuButton
            objectName: "menuAction"
            glyph: "\u22EF"
            onClicked: {
                root.heldTarget = root.target;
                menu.open();
            }
        }
    }

    Menu {
        id: menu
        objectName: "overlayActionsMenu"
        parent: menuButton
        y: menuButton.height
        contentData: root.menuContentData
        onClosed: root.heldTarget = null
    }
}
