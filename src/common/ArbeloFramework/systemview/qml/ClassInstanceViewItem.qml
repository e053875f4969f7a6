import QtQuick
import ZkQuick
import Arbelo.SystemView

// The default view of a class instance (without an item of its plug-in): the base look with its IO
// columns, its trigger points (when its class has triggers), and the nested children of the
// instance over its body, under its IO columns. A link drawn from another instance's connection point and let go over the body
// ends on the trigger it would take (magnetism): the body accepts it only when that link can be
// made.
BasicClassInstanceViewItem {
    id: root
    // The item holds its trigger points itself: its frame makes none for it.
    readonly property bool hostsTriggers: true
    readonly property bool triggersShown: root.showsTriggers && root.instance !== null
                                          && root.zoom >= SystemViewTheme.headerMinimumZoom

    DropArea {
        id: triggerMagnet
        objectName: "triggerMagnet"
        readonly property var instance: root.instance
        // The trigger a link from the dragged connection point takes, its connection point (the
        // link being drawn snaps there, which rings) and whether the magnet holds a link it takes.
        property var io: null
        readonly property Item destination: triggerPoint.item !== null ? triggerPoint.item : triggerMagnet
        readonly property alias containsValidDrag: triggerMagnet.containsDrag
        IOConnectionPointOf {
            id: triggerPoint
            requiredObject: triggerMagnet.io
            feedback: triggerMagnet.containsDrag
        }
        anchors.fill: parent
        z: 1
        enabled: root.triggersShown && !!root.instance.triggerIn
        keys: ["IO", "TRIGGER"]
        onEntered: function (drag) {
            var source = drag.source && drag.source.owner ? drag.source.owner : null
            var candidate = null
            if (source && source.instance !== root.instance) {
                candidate = SystemViewManager.getCandidateTriggerForLink(root.instance, source.instance, source.io)
                if (candidate && !SystemViewManager.canCreateLink(source.instance, source.io, root.instance, candidate))
                    candidate = null
            }
            // Kept after the drag leaves: the link's end reads it once its drag is over.
            io = candidate
            drag.accepted = candidate !== null
        }
    }
    Loader {
        objectName: "triggerInLoader"
        z: 10
        active: root.triggersShown && !!root.instance.triggerIn
        sourceComponent: Component { TriggerConnectionPoint { instance: root.instance; io: root.instance.triggerIn } }
    }
    Loader {
        objectName: "triggerOutLoader"
        z: 10
        active: root.triggersShown && !!root.instance.triggerOut
        sourceComponent: Component { TriggerConnectionPoint { instance: root.instance; io: root.instance.triggerOut } }
    }

    // The connection point of an IO, wherever its instance shows it (`item`, null while none does),
    // asked for its drop feedback while `feedback` is set: a body or a magnet that takes a link for
    // that IO names the point and has it ringed.
    component IOConnectionPointOf: ZkObjectAssociationQuery {
        id: root
        property bool feedback: false
        property Binding _feedbackBinding: Binding {
            when: root.item !== null
            target: root.item
            property: "forceContainsValidDragFeedback"
            value: root.feedback
        }
    }
}
