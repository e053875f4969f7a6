import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0 as Framework
import RuvideviArbelo.UI 1.0 as UI
import Arbelo 1.0 as Plugins
import ZkQuick 1.0 as Zk

// The column of what can be put into the view: "New class instance" first, then one group per
// toolbar group of the system-view plug-ins. A click asks for a new instance somewhere in the
// view (NaN coordinates); a drag moves a ghost of the entry over the ghost overlay and its
// release asks for it at the release point (coordinates of the overlay). Escape or a right click
// during the drag cancels it.
Item {
    id: root
    objectName: "toolBar"
    width: 54
    height: column.height

    // The height the column may take (0 while it is unknown).
    property real availableHeight: 0
    // Where the dragged ghosts are shown (the body of the window, above the view).
    property Item ghostOverlay: null

    signal createClassInstanceAt(real x, real y)
    signal createInstanceFromPluginAt(Plugins.BaseArbeloSystemViewPlugin plugin, real x, real y)

    readonly property int groupCount: 1 + Framework.PluginManager.systemViewPluginsToolbarGroups.length
    readonly property int entryCount: 1 + pluginEntries.count
    // The plug-in entries shrink to 28 pixels when the whole column does not fit.
    readonly property bool smallEntries: availableHeight > 0
                                         && entryCount * 30 + (groupCount - 1) * 4 > availableHeight
    // The entry being dragged, and whether its drag was cancelled.
    property Item draggedEntry: null
    // The middle of the dragged ghost (coordinates of the ghost overlay).
    readonly property point ghostCenter: Qt.point(ghost.x + ghost.width / 2, ghost.y + ghost.height / 2)

    Plugins.SortFilterArbeloSystemViewPluginsInToolbar {
        id: pluginEntries
        allGroups: true
        sourceModel: Framework.PluginManager.systemViewPlugins
    }

    // One entry: its icon, its name outlined beside it while hovered, a warning icon on its edge.
    component Entry: Item {
        id: entry
        property var plugin: null
        property string label: ""
        property url icon: ""
        property string warning: ""
        property int ghostKind: 1
        property var dragKeys: []
        property bool small: false
        readonly property bool dragging: dragArea.dragging
        width: root.width
        height: small ? 28 : 30

        // The pointer on the drawn button (the entry's mouse area also holds the margins around
        // it: at the window's left edge the pointer is in the area, but off the button).
        readonly property bool pointerOnButton: dragArea.containsMouse && button.contains(button.mapFromItem(dragArea, dragArea.mouseX, dragArea.mouseY))
        Rectangle {
            id: button
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: 2
            anchors.bottomMargin: 2
            radius: 3
            color: dragArea.pressed ? UI.ArbeloTheme.grey10 : entry.pointerOnButton ? UI.ArbeloTheme.grey8 : UI.ArbeloTheme.grey7
        }
        Image {
            anchors.centerIn: parent
            width: 22
            height: 22
            sourceSize: Qt.size(22, 22)
            source: entry.icon
            opacity: entry.warning !== "" ? 0.5 : 1
        }
        // The name, outlined, right of the column while the pointer moves over the button (not
        // after a click or a drop: a popup opened by it may have kept the entry's hover). It sits
        // on a box in the colours of the window's tooltips, so that it reads on whatever the view
        // shows under it, in either theme.
        property bool labelWanted: false
        Rectangle {
            objectName: "toolBarLabelBox"
            visible: entry.labelWanted && entry.pointerOnButton && !dragArea.dragging && !warningHover.hovered
            x: parent.width + 6
            anchors.verticalCenter: parent.verticalCenter
            width: label.implicitWidth + 12
            height: label.implicitHeight + 6
            radius: 3
            color: Zk.ZkSharedTooltipStyle.color
            Text {
                id: label
                objectName: "toolBarLabel"
                anchors.centerIn: parent
                text: entry.label
                color: Zk.ZkSharedTooltipStyle.textColor
                style: Text.Outline
                styleColor: UI.ArbeloTheme.grey10
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
        // Above the entry's mouse area, which would take the hover of the icon.
        Image {
            id: warningIcon
            z: 1
            visible: entry.warning !== ""
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            sourceSize: Qt.size(12, 12)
            source: "image://ombarbelofont/iconWarning?color=%23f7b942"
            HoverHandler { id: warningHover }
            Zk.ZkSharedTooltip.visible: warningHover.hovered
            Zk.ZkSharedTooltip.text: entry.warning
            Zk.ZkSharedTooltip.horizontalAlignment: Qt.AlignRight
            Zk.ZkSharedTooltip.horizontalAlignmentOffset: 6
            Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignVCenter
        }

        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            // (The view's handlers under the pointer never take the drag over.)
            preventStealing: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            property bool dragging: false
            property bool cancelled: false
            property point pressedAt
            onPressed: function (mouse) {
                if (mouse.button === Qt.RightButton) {
                    if (dragging)
                        root.cancelDrag()
                    return
                }
                pressedAt = Qt.point(mouse.x, mouse.y)
                cancelled = false
            }
            onEntered: entry.labelWanted = !pressed
            onExited: entry.labelWanted = false
            onPositionChanged: function (mouse) {
                if (!pressed)
                    entry.labelWanted = true
                if (!(pressedButtons & Qt.LeftButton) || cancelled)
                    return
                if (!dragging && Math.hypot(mouse.x - pressedAt.x, mouse.y - pressedAt.y) >= Application.styleHints.startDragDistance) {
                    dragging = true
                    root.startDrag(entry)
                }
                if (dragging)
                    root.moveGhost(entry, mouse.x, mouse.y)
            }
            onReleased: function (mouse) {
                if (mouse.button !== Qt.LeftButton)
                    return
                entry.labelWanted = false
                const wasDragging = dragging
                dragging = false
                if (cancelled) {
                    cancelled = false
                    return
                }
                if (wasDragging) {
                    const point = root.ghostOverlay ? mapToItem(root.ghostOverlay, mouse.x, mouse.y) : Qt.point(NaN, NaN)
                    root.finishDrag(entry, point.x, point.y)
                } else if (containsMouse) {
                    root.emitFor(entry, NaN, NaN)
                }
            }
            onCanceled: {
                if (dragging)
                    root.cancelDrag()
                dragging = false
            }
        }
        function cancel() {
            dragArea.cancelled = true
            dragArea.dragging = false
        }
    }

    // A group of entries on its own rounded background.
    component Group: Rectangle {
        default property alias entries: groupColumn.data
        width: root.width
        height: groupColumn.height
        color: UI.ArbeloTheme.grey9
        // Rounded on the right only.
        radius: 3
        Rectangle {
            width: 3
            height: parent.height
            color: parent.color
        }
        Column {
            id: groupColumn
            width: parent.width
        }
    }

    // The shadow of the column.
    Rectangle {
        x: 2
        y: 2
        width: column.width
        height: column.height
        radius: 3
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Column {
        id: column
        width: root.width
        spacing: 4

        Group {
            Entry {
                objectName: "newClassInstanceButton"
                label: qsTr("New class instance")
                icon: "image://ombtoolsfont/iconCreate?color=white"
                ghostKind: 1
                dragKeys: ["BASIC_INSTANCE"]
            }
        }
        Repeater {
            model: Framework.PluginManager.systemViewPluginsToolbarGroups
            delegate: Group {
                id: group
                required property var modelData
                Repeater {
                    model: Plugins.SortFilterArbeloSystemViewPluginsInToolbar {
                        group: group.modelData
                        sourceModel: Framework.PluginManager.systemViewPlugins
                    }
                    delegate: Entry {
                        required property var qtObject
                        // (The name the editor's drivers look entries up by.)
                        objectName: "library_" + qtObject.name.replace(/\//g, "_")
                        plugin: qtObject
                        label: qtObject.name
                        icon: qtObject.toolbarIcon.toString() === "" ? ""
                              : qtObject.toolbarIcon.toString().indexOf("image://") === 0
                                ? qtObject.toolbarIcon.toString() + (qtObject.toolbarIcon.toString().indexOf("?") < 0 ? "?color=white" : "")
                                : qtObject.toolbarIcon
                        warning: qtObject.toolbarWarning
                        // (The splitter tool's ghost is round.)
                        ghostKind: qtObject.type === 4 || qtObject.uuid === "com.ruvidevi.arbelo.tool.splitter" ? 4
                                   : qtObject.type === 2 ? 2 : 1
                        dragKeys: qtObject.dragKeys
                        small: root.smallEntries
                    }
                }
            }
        }
    }

    ToolBarGhost {
        id: ghost
        objectName: "toolBarGhost"
        parent: root.ghostOverlay ? root.ghostOverlay : root
        visible: root.draggedEntry !== null
        z: 1000
    }

    // Escape during a drag cancels it.
    Item {
        id: keyCatcher
        focus: false
        Keys.onEscapePressed: function (event) {
            root.cancelDrag()
            event.accepted = true
        }
    }

    function startDrag(entry) {
        ghost.kind = entry.ghostKind
        ghost.label = entry.plugin ? entry.label : qsTr("New instance")
        ghost.icon = entry.icon
        ghost.dragKeys = entry.dragKeys
        draggedEntry = entry
        keyCatcher.forceActiveFocus()
    }
    function moveGhost(entry, x, y) {
        if (draggedEntry !== entry || !ghost.parent)
            return
        const point = entry.mapToItem(ghost.parent, x, y)
        ghost.x = point.x - ghost.width / 2
        ghost.y = point.y - ghost.height / 2
    }
    function cancelDrag() {
        if (draggedEntry)
            draggedEntry.cancel()
        draggedEntry = null
        keyCatcher.focus = false
    }
    function finishDrag(entry, x, y) {
        draggedEntry = null
        keyCatcher.focus = false
        emitFor(entry, x, y)
    }
    function emitFor(entry, x, y) {
        if (entry.plugin)
            createInstanceFromPluginAt(entry.plugin, x, y)
        else
            createClassInstanceAt(x, y)
    }
}
