import QtQuick
import ZkQuick 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView 1.0
import RuvideviArbelo.UI 1.0

// Default page of a class: its documentation and, at the right, its table of contents.
ClassViewRootItem {
    id: root

    property alias showTableOfContents: tableOfContents.visible
    // The width asked for by the resize handle; the centre keeps at least 460 px.
    property real tableOfContentsWidth: 250
    readonly property real maximumTableOfContentsWidth: Math.max(250, width - 460)

    // Quick successive selections (held arrow keys) rebuild the page once.
    ZkDebounce {
        id: debounce
        delay: 150
        updateBehavior: ZkUpdateBehavior.LEADING_AND_TRAILING
        inputValue: root.classObject
    }

    ClassDocument {
        id: classDocument
        packageOrClass: debounce.outputValue ? debounce.outputValue : null
    }

    ClassesDocumentView {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: tableOfContents.visible ? tableOfContents.left : parent.right }
        controller: root.controller
        document: classDocument
        packageOrClass: root.classObject
    }

    TableOfContents {
        id: tableOfContents
        objectName: "tableOfContents"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: Math.max(250, Math.min(root.tableOfContentsWidth, root.maximumTableOfContentsWidth))
        controller: root.controller
        document: visible ? classDocument : null
        packageOrClass: root.classObject
    }

    DragSide {
        id: resizeHandle
        objectName: "tocResizeHandle"
        visible: tableOfContents.visible
        enabled: tableOfContents.visible
        anchors.horizontalCenter: tableOfContents.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 4
        // The width follows the pointer; past a limit it stays there, locked, until the pointer
        // comes back.
        onDeltaDrag: (sceneDx, sceneDy) => {
            const wanted = root.width - mapToItem(root, mouseX, mouseY).x;
            isLockedByMinimumValue = wanted < 250;
            isLockedByMaximumValue = wanted > root.maximumTableOfContentsWidth;
            root.tableOfContentsWidth = Math.max(250, Math.min(root.maximumTableOfContentsWidth, wanted));
        }
        onReleased: {
            isLockedByMinimumValue = false;
            isLockedByMaximumValue = false;
        }
    }
}
