import QtQuick
import Arbelo.Library.Classes 1.0
import "../Misc"

// Base of every block of a page: a header strip above a body loaded while the block is expanded.
ClassBlockRootItem {
    id: root

    property bool emptyBlock: false
    property bool noHeader: false
    default property alias contentData: content.data
    property alias headerData: header.data
    property Component bodyComponent: Component { Item {} }

    implicitHeight: content.height + (isLastBlockInList ? 10 : 0)

    FocusOnTap { target: root }

    Item {
        id: content
        x: root.controller ? root.controller.documentViewLeftMargin : 48
        width: root.width - x - (root.controller ? root.controller.documentViewRightMargin : 48)
        height: header.height + body.height

        Item {
            id: header
            width: parent.width
            height: root.noHeader && (root.emptyBlock || root.isExpanded) ? 0 : 32
        }
        Loader {
            id: body
            objectName: "blockBody"
            anchors.top: header.bottom
            width: parent.width
            active: root.emptyBlock || root.isExpanded
            sourceComponent: root.bodyComponent
        }
        MouseArea {
            anchors.fill: parent
            visible: !root.isExpanded && !root.emptyBlock
            cursorShape: Qt.PointingHandCursor
            onClicked: root.expand()
        }
    }
}
