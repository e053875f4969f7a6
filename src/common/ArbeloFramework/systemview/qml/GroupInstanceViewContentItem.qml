import QtQuick
import Arbelo.SystemView

// The content of a group instance (or of a view's root): its links behind, its children, its
// links in front.
Item {
    id: root
    property var group: null
    // The content of the view's root (its links are culled against the visible scene).
    property bool isRoot: false

    Item {
        id: backLinks
        z: -1
        Repeater {
            model: root.group ? root.group.backLinks : null
            delegate: LinkItem {
                required property var model
                link: model.QtObject
                coordinateSystemInstance: root.group
                coordinateSystemItem: root
                isRootLevel: root.isRoot
            }
        }
    }

    Repeater {
        model: root.group ? root.group.instances : null
        delegate: ResizableInstanceContainerItem {
            required property var model
            instance: model.QtObject
            contentLayer: root
        }
    }

    Item {
        id: frontLinks
        z: 1000000
        Repeater {
            model: root.group ? root.group.frontLinks : null
            delegate: LinkItem {
                required property var model
                link: model.QtObject
                front: true
                coordinateSystemInstance: root.group
                coordinateSystemItem: root
                isRootLevel: root.isRoot
            }
        }
    }
}
