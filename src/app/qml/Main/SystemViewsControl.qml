import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0 as UI
import ZkQuick 1.0 as Zk

// The document's system views as a drop-down field: the current view's name; the list of views
// (at most 15 shown, scrolling beyond) where each entry, while hovered, offers rename, duplicate
// and delete (delete only with two views or more), and "Create new" below the list. (A plain
// field and list: a combo box would take the Return and Escape keys of a name being edited.)
// An entry's buttons show once the pointer has rested on it a moment: a click made as the pointer
// comes onto a row chooses the view, not the button that would show under it. Escape closes the
// list (or ends a rename).
Item {
    id: root
    // The document's system views (its list model of views) and its current view, which the
    // field shows and the list highlights.
    property var model: null
    property var initialValue: null
    property string emptyListText: qsTr("No system view")
    property int maximumNumberOfDisplayedItems: 15
    readonly property int itemHeight: 24
    readonly property int count: model ? model.count : 0
    // (Read again as the views come and go.)
    readonly property int currentIndex: model && initialValue && count > 0 ? model.indexOf(initialValue) : -1
    readonly property string displayText: currentIndex >= 0 ? initialValue.name : emptyListText
    readonly property alias popup: listPopup
    // Whether an entry's name is being edited (Escape then ends the edit, not the list).
    property bool renaming: false

    signal createItem()
    signal deleteItem(var item)
    signal duplicateItem(var item)
    signal activated(int index)

    implicitWidth: 160
    implicitHeight: 28

    onActivated: function (index) {
        if (index >= 0 && index < count)
            SystemViewManager.selectSystemView(model.get(index))
    }

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: fieldArea.pressed ? UI.ArbeloTheme.grey10 : UI.ArbeloTheme.grey9
        border.width: fieldArea.containsMouse ? 1 : 0
        border.color: UI.ArbeloTheme.grey6
    }
    Text {
        anchors.fill: parent
        leftPadding: 10
        rightPadding: 28
        text: root.displayText
        color: "white"
        font.family: "Asap Condensed"
        font.pixelSize: 20
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    Image {
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        sourceSize: Qt.size(12, 12)
        source: "image://ombarbelofont/iconArrow-down?color=white"
        rotation: listPopup.visible ? 180 : 0
        Behavior on rotation { NumberAnimation { duration: 150 } }
    }
    MouseArea {
        id: fieldArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: listPopup.visible ? listPopup.close() : listPopup.open()
    }

    Component {
        id: entryComponent
    ItemDelegate {
        id: entry
        required property int index
        required property var qtObject
        readonly property string modelData: qtObject ? qtObject.name : ""
        objectName: "viewEntry_" + modelData
        width: ListView.view ? ListView.view.width : root.width
        height: root.itemHeight
        padding: 0
        highlighted: list.currentIndex === index
        readonly property bool renaming: nameField.visible
        // The buttons, once hovered a moment.
        property bool showsActions: false
        onHoveredChanged: {
            showsActions = false
            if (hovered)
                actionsDelay.restart()
            else
                actionsDelay.stop()
        }
        Timer {
            id: actionsDelay
            interval: 400
            onTriggered: entry.showsActions = entry.hovered
        }
        background: Rectangle {
            color: entry.highlighted || entry.hovered ? UI.ArbeloTheme.grey7 : UI.ArbeloTheme.grey8
        }
        onClicked: {
            if (renaming)
                return
            listPopup.close()
            root.activated(index)
        }
        contentItem: Item {
            Text {
                id: nameText
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: actions.visible ? actions.left : parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                visible: !entry.renaming
                text: entry.modelData
                color: "white"
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: entry.qtObject === root.initialValue ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                Zk.ZkSharedTooltip.visible: entry.hovered && truncated
                Zk.ZkSharedTooltip.text: entry.modelData
                Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                visible: entry.showsActions && !entry.renaming
                component Action: ToolButton {
                    property string iconName
                    width: 20
                    height: 20
                    padding: 0
                    background: Rectangle { radius: 3; color: parent.down ? UI.ArbeloTheme.grey10 : parent.hovered ? UI.ArbeloTheme.grey6 : "transparent" }
                    contentItem: Image {
                        sourceSize: Qt.size(14, 14)
                        fillMode: Image.Pad
                        source: "image://ombarbelofont/" + parent.iconName + "?color=white"
                    }
                }
                Action {
                    objectName: "viewRenameButton"
                    iconName: "iconEdit"
                    onClicked: nameField.start()
                }
                Action {
                    objectName: "viewDuplicateButton"
                    iconName: "iconDuplicate"
                    onClicked: {
                        const view = entry.qtObject
                        Qt.callLater(function () { root.duplicateItem(view) })
                    }
                }
                Action {
                    objectName: "viewDeleteButton"
                    iconName: "iconDelete"
                    visible: root.count > 1
                    onClicked: {
                        const view = entry.qtObject
                        Qt.callLater(function () { root.deleteItem(view) })
                    }
                }
            }
            TextField {
                id: nameField
                objectName: "viewNameField"
                anchors.fill: parent
                anchors.margins: 1
                visible: false
                font.pixelSize: 13
                validator: ArbeloValidators.systemViewName
                readonly property string name: text.trim()
                readonly property string error: name === "" ? qsTr("Name is mandatory")
                                                : name !== entry.modelData && SystemViewManager.isSystemViewNameAlreadyUsed(name)
                                                  ? qsTr("This name is already used") : ""
                onVisibleChanged: root.renaming = visible
                function start() {
                    text = entry.modelData
                    visible = true
                    forceActiveFocus()
                    selectAll()
                }
                function finish(apply) {
                    if (!visible)
                        return
                    visible = false
                    if (apply && error === "" && name !== entry.modelData)
                        SystemViewManager.updateSystemViewName(entry.qtObject, name)
                }
                onAccepted: finish(true)
                // Losing the focus leaves the edit mode, the old name kept.
                onActiveFocusChanged: if (!activeFocus) finish(false)
                Keys.onEscapePressed: function (event) {
                    finish(false)
                    event.accepted = true
                }
                Zk.ZkSharedTooltip.visible: visible && error !== ""
                Zk.ZkSharedTooltip.delay: 0
                Zk.ZkSharedTooltip.text: error
                Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
            }
        }
        // A double click renames too.
        onDoubleClicked: nameField.start()
    }
    }

    Popup {
        id: listPopup
        objectName: "systemViewsList"
        y: root.height + 2
        width: root.width
        padding: 1
        // (It takes the focus, so that Escape reaches it.)
        focus: true
        closePolicy: root.renaming ? Popup.CloseOnPressOutsideParent
                                   : Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        implicitHeight: contentItem.implicitHeight + 2
        onOpened: list.currentIndex = root.currentIndex
        background: Rectangle { radius: 3; color: UI.ArbeloTheme.grey8; border.color: UI.ArbeloTheme.grey6 }
        // (Placed by bindings rather than by a column, which lays its items out only once shown: the
        // list of another document opened while it was closed would show its former size a moment,
        // "Create new" over its rows.)
        contentItem: Item {
            implicitHeight: createButton.y + createButton.height
            ListView {
                id: list
                width: parent.width
                clip: true
                height: Math.min(root.count, root.maximumNumberOfDisplayedItems) * root.itemHeight
                model: root.model
                delegate: entryComponent
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: root.count > root.maximumNumberOfDisplayedItems ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            }
            Text {
                id: emptyText
                y: list.height
                visible: root.count === 0
                width: parent.width
                height: root.itemHeight
                leftPadding: 10
                verticalAlignment: Text.AlignVCenter
                text: root.emptyListText
                color: UI.ArbeloTheme.grey4
                font.italic: true
            }
            Button {
                id: createButton
                objectName: "createSystemViewButton"
                y: list.height + (emptyText.visible ? emptyText.height : 0)
                width: parent.width
                height: 28
                flat: true
                text: qsTr("Create new")
                contentItem: Text {
                    text: parent.text
                    color: "white"
                    font.family: "Asap"
                    font.pixelSize: 14
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { color: parent.down ? UI.ArbeloTheme.grey10 : parent.hovered ? UI.ArbeloTheme.grey6 : UI.ArbeloTheme.grey7 }
                onClicked: {
                    root.createItem()
                    // The new view is the last: shown and highlighted.
                    Qt.callLater(function () {
                        list.positionViewAtEnd()
                        list.currentIndex = root.count - 1
                    })
                }
            }
        }
    }
}
