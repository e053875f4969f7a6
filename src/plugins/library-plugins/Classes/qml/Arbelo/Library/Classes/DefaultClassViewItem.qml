import QtQuick
import ZkQuick 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView 1.0
import RuvideviArbelo.UI 1.0

// Default page of a class: its documentation and, at the right, its table of contents.
ClassViewRootItem {
    id: root

    property alias showTableOfContents: tableOfContents.visible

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
        width: Math.max(250, Math.min(implicitWidth, root.width - 460))
        controller: root.controller
        document: visible ? classDocument : null
        packageOrClass: root.classObject
    }

    DragSide {
        visible: tableOfContents.visible
        enabled: tableOfContents.visible
        anchors.horizontalCenter: tableOfContents.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 4
        onDeltaDrag: (sceneDx, sceneDy) => {
            tableOfContents.implicitWidth = Math.max(250, Math.min(tableOfContents.width - sceneDx, root.width - 460));
        }
    }
}
