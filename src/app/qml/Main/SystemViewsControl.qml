import QtQuick
import QtQuick.Controls
import RuvideviArbeloApp 1.0
import Arbelo.SystemView 1.0
import RuvideviArbelo.UI 1.0

// The document's system views as a drop-down field: the current view's name; the list of views
// (at most 15 shown, scrolling beyond) where each entry, while hovered, offers rename, duplicate
// and delete (delete only with two views or more), and "Create new" below the list.
ComboBox {
    id: root
    property var views: Arbelo.systemViewNames
    property string current: Arbelo.currentSystemViewName
    property string emptyListText: qsTr("No system view")
    property int maximumNumberOfDisplayedItems: 15
    readonly property int itemHeight: 24

    signal createItem()
    signal deleteItem(string name)
    signal duplicateItem(string name)

    model: views
    implicitHeight: 28
    displayText: currentIndex >= 0 && currentIndex < views.length ? views[currentIndex] : emptyListText
    function followCurrent() { currentIndex = views.indexOf(current) }
    onViewsChanged: followCurrent()
    onCurrentChanged: followCurrent()
    Component.onCompleted: followCurrent()
    onActivated: function (index) {
        if (index >= 0 && index < views.length)
            SystemViewManager.selectSystemView(Arbelo.systemViewNamed(views[index]))
        followCurrent()
    }

    background: Rectangle {
        radius: 3
        color: ArbeloTheme.grey9
        border.width: root.visualFocus ? 1 : 0
        border.color: ArbeloTheme.grey5
    }
    contentItem: Text {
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
    indicator: Image {
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        sourceSize: Qt.size(12, 12)
        source: "image://ombarbelofont/iconArrow-down?color=white"
        rotation: root.popup.visible ? 180 : 0
        Behavior on rotation { NumberAnimation { duration: 150 } }
    }

    delegate: ItemDelegate {
        id: entry
        required property int index
        required property string modelData
        objectName: "viewEntry_" + modelData
        width: ListView.view ? ListView.view.width : root.width
        height: root.itemHeight
        padding: 0
        highlighted: root.highlightedIndex === index
        readonly property bool renaming: nameField.visible
        background: Rectangle {
            color: entry.highlighted || entry.hovered ? ArbeloTheme.grey7 : ArbeloTheme.grey8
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
                font.weight: entry.modelData === root.current ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                ToolTip.visible: entry.hovered && truncated
                ToolTip.text: entry.modelData
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                visible: entry.hovered && !entry.renaming
                component Action: ToolButton {
                    property string iconName
                    width: 20
                    height: 20
                    padding: 0
                    background: Rectangle { radius: 3; color: parent.down ? ArbeloTheme.grey10 : parent.hovered ? ArbeloTheme.grey6 : "transparent" }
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
                        const name = entry.modelData
                        Qt.callLater(function () { root.duplicateItem(name) })
                    }
                }
                Action {
                    objectName: "viewDeleteButton"
                    iconName: "iconDelete"
                    visible: root.views.length > 1
                    onClicked: {
                        const name = entry.modelData
                        Qt.callLater(function () { root.deleteItem(name) })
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
                validator: RegularExpressionValidator { regularExpression: /[^\n\r\t]{0,256}/ }
                readonly property string name: text.trim()
                readonly property string error: name === "" ? qsTr("Name is mandatory")
                                                : name !== entry.modelData && SystemViewManager.isSystemViewNameAlreadyUsed(name)
                                                  ? qsTr("This name is already used") : ""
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
                        SystemViewManager.updateSystemViewName(Arbelo.systemViewNamed(entry.modelData), name)
                }
                onAccepted: finish(true)
                onActiveFocusChanged: if (!activeFocus) finish(true)
                Keys.onEscapePressed: function (event) {
                    finish(false)
                    event.accepted = true
                }
                ToolTip.visible: visible && error !== ""
                ToolTip.text: error
            }
        }
        // A double click renames too.
        onDoubleClicked: nameField.start()
    }

    popup: Popup {
        id: listPopup
        objectName: "systemViewsList"
        y: root.height + 2
        width: root.width
        padding: 1
        implicitHeight: contentItem.implicitHeight + 2
        background: Rectangle { radius: 3; color: ArbeloTheme.grey8; border.color: ArbeloTheme.grey6 }
        contentItem: Column {
            ListView {
                id: list
                width: parent.width
                clip: true
                height: Math.min(root.views.length, root.maximumNumberOfDisplayedItems) * root.itemHeight
                model: root.popup.visible ? root.delegateModel : null
                currentIndex: root.highlightedIndex
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: root.views.length > root.maximumNumberOfDisplayedItems ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            }
            Text {
                visible: root.views.length === 0
                width: parent.width
                height: root.itemHeight
                leftPadding: 10
                verticalAlignment: Text.AlignVCenter
                text: root.emptyListText
                color: ArbeloTheme.grey4
                font.italic: true
            }
            Button {
                objectName: "createSystemViewButton"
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
                background: Rectangle { color: parent.down ? ArbeloTheme.grey10 : parent.hovered ? ArbeloTheme.grey6 : ArbeloTheme.grey7 }
                onClicked: {
                    root.createItem()
                    // The new view is the last: shown and highlighted.
                    Qt.callLater(function () {
                        list.positionViewAtEnd()
                        list.currentIndex = root.views.length - 1
                    })
                }
            }
        }
    }
}
