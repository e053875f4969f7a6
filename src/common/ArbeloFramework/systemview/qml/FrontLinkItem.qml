import QtQuick
import RuvideviArbelo.UI
import Arbelo.SystemView

// A link drawn in front of the instances (a link that leaves or enters a group's content). It
// covers the points of the IOs it ends on, so it draws them again over its ends: a dot for an IO
// (the collapsed mark for a collapsed tool, the mute cross for a muted output), a lozenge for a
// trigger, a bar for a group's implicit IO. Each mark has the size of the IOs of its end's own
// group content (the cumulative scale of the groups between that end and this link's content);
// an end cut at the border of a group that does not show its content has no mark.
LinkItem {
    id: root

    component EndMark: Item {
        id: mark
        property var io: null
        property var instance: null
        property point point
        property real endScale: 1
        property bool clipped: false
        readonly property bool isTrigger: mark.io !== null && mark.io.isTrigger === true
        readonly property bool isImplicit: mark.io !== null && mark.io.isImplicit === true
        // A tool drawn collapsed shows one mark for all its IOs.
        readonly property bool collapsed: !mark.isTrigger && mark.instance !== null && mark.instance.toolUuid !== undefined
                                          && mark.instance.controller !== null && mark.instance.controller.isExpanded === false
        readonly property bool muted: mark.io !== null && !mark.io.isInput && !mark.isTrigger
                                      && (mark.io.isMuted === true || (mark.instance !== null && mark.instance.isMuted === true))
        readonly property int valueType: mark.io !== null && mark.io.resolvedValueType !== undefined ? mark.io.resolvedValueType : 0

        // A point of no size at the end, scaled about itself.
        x: point.x
        y: point.y
        transformOrigin: Item.TopLeft
        scale: endScale > 0 ? endScale : 1
        visible: root.link !== null && root.geometry.hasGeometry && !mark.clipped && mark.io !== null

        Rectangle {
            objectName: "markDot"
            visible: !mark.isTrigger && !mark.isImplicit
            x: -width / 2
            y: -height / 2
            width: SystemViewTheme.ioVisualWidth
            height: SystemViewTheme.ioVisualHeight
            radius: SystemViewTheme.ioVisualRadius
            color: mark.collapsed ? SystemViewTheme.palette.collapsedIOsFeedbackColor
                                  : SystemViewTheme.ioColor(mark.valueType, SystemViewTheme.palette)
        }
        Rectangle {
            objectName: "markBar"
            visible: mark.isImplicit && !mark.isTrigger
            x: -width / 2
            y: -height / 2
            width: 4
            height: 14
            radius: 2
            color: SystemViewTheme.linkColor(mark.valueType, false, SystemViewTheme.palette)
        }
        Lozenge {
            objectName: "markLozenge"
            visible: mark.isTrigger
            x: -width / 2
            y: -height / 2
            width: SystemViewTheme.triggerVisualWidth
            height: SystemViewTheme.triggerVisualHeigth
            color: SystemViewTheme.ioTrigger
        }
        Loader {
            active: mark.muted && !mark.collapsed
            x: -SystemViewTheme.ioVisualRadius
            y: -SystemViewTheme.ioVisualRadius
            sourceComponent: Component {
                IOMuteFeedback {
                    objectName: "markMuteFeedback"
                    width: SystemViewTheme.ioVisualWidth
                    height: SystemViewTheme.ioVisualHeight
                }
            }
        }
    }

    EndMark {
        objectName: "sourceMark"
        io: root.link ? root.link.sourceIO : null
        instance: root.link ? root.link.source : null
        point: root.geometry.sourcePoint
        endScale: root.geometry.sourceCumulativeScale
        clipped: root.geometry.sourcePointIsClipped
    }
    EndMark {
        objectName: "destinationMark"
        io: root.link ? root.link.destinationIO : null
        instance: root.link ? root.link.destination : null
        point: root.geometry.destinationPoint
        endScale: root.geometry.destinationCumulativeScale
        clipped: root.geometry.destinationPointIsClipped
    }
}
