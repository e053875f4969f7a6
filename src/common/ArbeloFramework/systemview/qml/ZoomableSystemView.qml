import QtQuick
import RuvideviArbelo
import Arbelo.SystemView
import "Popups"

// A system view in its workspace: the instances and links of the view, selection by click and by
// rubber band, Delete (Backspace) deletes the selection, Ctrl+Z / Ctrl+Shift+Z undo and redo,
// Ctrl+0 resets the zoom, Ctrl+F fits the view, Ctrl++ / Ctrl+- zoom. The manager's refusals show
// as message boxes, and its confirmation requests as conflict popups.
FocusScope {
    id: root
    property var systemView: null
    readonly property alias workspace: workspace
    readonly property alias contentItem: rootContent
    // Dropped data that is not a payload of instances ("Dropped data is invalid and cannot be loaded").
    signal dropRefused(string message)

    Workspace {
        id: workspace
        objectName: "systemViewWorkspace"
        anchors.fill: parent
        focus: true

        GroupInstanceViewContentItem {
            id: rootContent
            objectName: "rootContent"
            isRoot: true
            group: root.systemView ? root.systemView.rootInstance : null
            rootVisibleArea: workspace.visibleArea
        }

        onBackgroundSingleTapped: function (x, y, modifiers) {
            if (!(modifiers & Qt.ControlModifier))
                SystemViewManager.clearSelection()
        }
        onBackgroundDragStarted: function (x, y, modifiers) {
            rubberBand.multiple = (modifiers & Qt.ControlModifier) !== 0
            rubberBand.start = Qt.point(x, y)
            rubberBand.end = Qt.point(x, y)
            rubberBand.visible = true
            rubberBand.startSelection(rubberBand.start)
        }
        onBackgroundDragged: function (x, y) {
            rubberBand.end = Qt.point(x, y)
            rubberBand.updateSelection(rubberBand.area)
        }
        onBackgroundDragEnded: function (x, y) {
            rubberBand.end = Qt.point(x, y)
            rubberBand.visible = false
            var topLeft = workspace.plane.mapToPlane(rubberBand.area.x, rubberBand.area.y)
            var bottomRight = workspace.plane.mapToPlane(rubberBand.area.x + rubberBand.area.width,
                                                         rubberBand.area.y + rubberBand.area.height)
            var area = Qt.rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)
            rubberBand.endSelection(area)
            SystemViewManager.selectInstancesInArea(null, area, rubberBand.multiple)
        }

        Keys.onPressed: function (event) {
            var control = (event.modifiers & Qt.ControlModifier) !== 0
            var shift = (event.modifiers & Qt.ShiftModifier) !== 0
            if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
                SystemViewManager.deleteSelection()
            } else if (control && event.key === Qt.Key_Z) {
                if (shift)
                    UndoRedo.redo()
                else
                    UndoRedo.undo()
            } else if (control && event.key === Qt.Key_0) {
                workspace.resetZoom()
            } else if (control && event.key === Qt.Key_F) {
                workspace.fit()
            } else if (control && (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal)) {
                workspace.zoomIn()
            } else if (control && event.key === Qt.Key_Minus) {
                workspace.zoomOut()
            } else if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                workspace.spaceHeld = true
            } else {
                return
            }
            event.accepted = true
        }
        Keys.onReleased: function (event) {
            if (event.key === Qt.Key_Space && !event.isAutoRepeat)
                workspace.spaceHeld = false
        }
    }

    // Library classes, tools and instances dropped onto the view become instances of the group under
    // the pointer; refused data is reported by dropRefused.
    WorkspaceDropArea {
        id: dropArea
        objectName: "workspaceDropArea"
        anchors.fill: parent
        sceneItem: workspace.contentItem
        onDropRefused: function (message) { root.dropRefused(message) }
    }

    // The open palettes (SystemViewManager.openPalette), at their own size along the right side of
    // the view, the first opened at the top; a palette item's close() signal closes it.
    Column {
        id: paletteLayer
        objectName: "paletteLayer"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        Repeater {
            model: SystemViewManager.palettes
            delegate: Rectangle {
                id: palettePopup
                required property var model
                readonly property var instance: model.QtObject
                objectName: "palette_" + (instance ? instance.name : "")
                // A popup frame around the palette's own size.
                width: paletteContainer.implicitWidth + 2
                height: paletteContainer.implicitHeight + 2
                radius: 6
                color: SystemViewTheme.palette.windowColor
                border.width: 1
                border.color: SystemViewTheme.palette.toolDefaultBorderColor
                InstancePaletteContainer {
                    id: paletteContainer
                    objectName: "paletteContainer"
                    anchors.fill: parent
                    anchors.margins: 1
                    instance: palettePopup.instance
                    source: palettePopup.instance ? SystemViewManager.getInstancePaletteUrl(palettePopup.instance) : ""
                    onClose: SystemViewManager.closePalette(palettePopup.instance)
                    // A palette whose root is a plain item asks for closing by a close() of its own.
                    onItemChanged: {
                        if (item && !("isComplete" in item) && item.close !== undefined
                                && typeof item.close.connect === "function")
                            item.close.connect(function () { SystemViewManager.closePalette(palettePopup.instance) })
                    }
                }
            }
        }
    }

    // The manager's refusals and confirmation requests.
    SystemViewManagerPopups {
        id: managerPopups
        objectName: "managerPopups"
        anchors.fill: parent
    }

    RubberBandSelection {
        id: rubberBand
        objectName: "rubberBand"
        property bool multiple: false
    }

    Binding {
        target: SystemViewManager
        property: "sceneViewport"
        value: workspace.visibleArea
        when: root.visible
    }

    Binding {
        target: SystemViewManager
        property: "sceneItem"
        value: workspace.contentItem
        when: root.visible
    }

    Binding {
        target: SystemViewManager
        property: "workspaceZoom"
        value: workspace.zoom
        when: root.visible
    }

    Connections {
        target: SystemViewManager
        function onEnsureAreaIsVisible(minimumZoom, area) {
            workspace.plane.ensureAreaIsVisible(minimumZoom, area)
        }
    }
}
