import QtQuick
import QtQuick.Controls
import Arbelo.Library 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0
import "LeftSideView"
import "ClassView/Popups"

// Left panel of the classes library: the tree of the document's packages and classes.
LibraryRootItem {
    id: root

    // libraryEditor: the library window; its current controller drives the panel when it is a
    // classes controller.
    readonly property Classes controller: (libraryEditor && libraryEditor.currentController instanceof Classes)
                                          ? libraryEditor.currentController : null
    readonly property var library: SystemDocumentHandler.document ? SystemDocumentHandler.document.library : null
    readonly property string libraryClassMimeType: "application/vnd.ruvidevi.arbelo.library.packagesandclasses"
    property bool shiftPressed: false
    readonly property alias actionsOverlay: actionsOverlay

    objectName: "classesLeftSideItem"
    focus: true

    function dragEnter(drag, row) {
        if (!controller || !controller.canHandleDragNDropFormats(drag.formats)) {
            drag.accepted = false;
            return false;
        }
        const dragged = drag.source;
        let accepted = false;
        if (row && dragged) {
            accepted = controller.doesPackageOrClassBelongToSelectedClassesListItem(dragged)
                     ? controller.canHandleDragNDropSelectedClassesListItem(row)
                     : controller.canHandleDragNDropPackageOrClass(row, dragged);
            controller.updateClassesListItemHighlightForDrag(row, accepted);
        }
        if (!accepted)
            drag.accept(Qt.IgnoreAction);
        return accepted;
    }

    function dragDrop(drop, row, accepted) {
        if (row)
            controller.updateClassesListItemHighlightForDrag(row, false);
        const dragged = drop.source;
        if (!accepted || !dragged || !row || !row.packageOrClass) {
            drop.accept(Qt.IgnoreAction);
            return;
        }
        const element = row.packageOrClass;
        const path = element.isPackage ? element.fullyQualifiedName : element.package;
        if (controller.doesPackageOrClassBelongToSelectedClassesListItem(dragged))
            controller.moveSelectedClassesListItem(path);
        else
            controller.movePackageOrClassToPackage(dragged, path);
        drop.acceptProposedAction();
    }

    function openCreatePopup(packagePath) {
        createPopup.packagePath = packagePath;
        createPopup.open();
    }

    function openMovePopup(element) {
        movePopup.packageOrElement = element;
        movePopup.open();
    }

    Keys.onPressed: (event) => {
        if (!controller)
            return;
        if (event.key === Qt.Key_Shift) {
            shiftPressed = true;
        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            controller.deleteSelectedClassesListItem();
            event.accepted = true;
        } else if (event.key === Qt.Key_Right) {
            controller.expandSelectedClassesListItem();
            event.accepted = true;
        } else if (event.key === Qt.Key_Left) {
            controller.collapseSelectedClassesListItem();
            event.accepted = true;
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Shift)
            shiftPressed = false;
    }

    Rectangle {
        anchors.fill: parent
        color: ArbeloUISketchTheme.ombGreyGrey7
    }

    // Scrolls while a drag hovers near its top or bottom edge (within a row's height of it): the
    // rows report the drag to it, so that a row scrolled out of sight can still be reached.
    ListViewAutoScrollOnDrag {
        id: listView
        objectName: "classesListView"
        autoscrollEdgeSize: 30
        width: parent.width
        height: Math.min(contentHeight, root.height)
        model: root.controller ? root.controller.currentList : null
        clip: contentY > 0
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        onModelChanged: currentIndex = -1

        delegate: ClassListItem {
            width: listView.width
            controller: root.controller
            classesListItem: model.qtObject
            listViewToAutoScroll: listView
            leftSide: root
            onClicked: (modifiers) => {
                if (modifiers & Qt.ControlModifier) {
                    root.controller.multipleControlSelectClassesListItem(classesListItem);
                } else if ((modifiers & Qt.ShiftModifier) || root.shiftPressed) {
                    root.controller.multipleShiftSelectClassesListItem(classesListItem);
                } else {
                    forceActiveFocus();
                    root.controller.selectClassesListItem(classesListItem);
                }
            }
            onExpand: root.controller.expandClassesListItem(classesListItem)
            onCollapse: root.controller.collapseClassesListItem(classesListItem)
            onSelectPrevious: root.controller.selectPreviousClassesListItem(classesListItem, root.shiftPressed)
            onSelectNext: root.controller.selectNextClassesListItem(classesListItem, root.shiftPressed)
            onCreateRootPackageOrClass: root.openCreatePopup("")
        }

        function showAndFocus(index) {
            if (index < 0 || index >= count)
                return;
            positionViewAtIndex(index, ListView.Contain);
            const item = itemAtIndex(index);
            if (item)
                item.forceActiveFocus();
        }
    }

    // The empty area below the rows stands for the root package.
    DropArea {
        id: emptyAreaDrop
        objectName: "classesEmptyAreaDrop"
        property bool accepted: false
        anchors { left: parent.left; right: parent.right; top: listView.bottom; bottom: parent.bottom }
        onEntered: (drag) => accepted = root.dragEnter(drag, root.controller ? root.controller.getRootClassesListItem() : null)
        onPositionChanged: (drag) => { if (!accepted) drag.accept(Qt.IgnoreAction); }
        onExited: {
            if (root.controller && root.controller.getRootClassesListItem())
                root.controller.updateClassesListItemHighlightForDrag(root.controller.getRootClassesListItem(), false);
            accepted = false;
        }
        onDropped: (drop) => {
            root.dragDrop(drop, root.controller ? root.controller.getRootClassesListItem() : null, accepted);
            accepted = false;
        }
    }

    // Over the hovered row (each row asks for it).
    PackageOrClassActionsOverlay {
        id: actionsOverlay
        onOpenPackageOrClass: (element) => PluginManager.openExtensionWith(ReservedExtensions.library, element)
        onCreatePackageOrClassIn: (element) => root.openCreatePopup(element.fullyQualifiedName)
        onDuplicatePackageOrClass: (element) => root.controller.duplicatePackageOrClass(element)
        onMovePackageOrClassTo: (element) => root.openMovePopup(element)
        onDeletePackageOrClass: (element) => root.controller.deletePackageOrClass(element)
    }

    Connections {
        target: root.controller
        function onEnsureCurrentListIndexVisibilityAndFocus(index) { listView.showAndFocus(index); }
    }

    Component.onCompleted: {
        if (controller)
            listView.showAndFocus(controller.currentListIndex());
    }

    CreateClassOrPackagePopup {
        id: createPopup
        controller: root.controller
        library: root.library
        anchors.centerIn: Overlay.overlay
    }

    MoveToPackagePopup {
        id: movePopup
        library: root.library
        anchors.centerIn: Overlay.overlay
        onMovePackageOrElementToPackage: (element, packagePath) => root.controller.movePackageOrClassToPackage(element, packagePath)
    }
}
