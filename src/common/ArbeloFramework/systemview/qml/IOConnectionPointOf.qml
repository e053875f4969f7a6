import QtQuick
import ZkQuick
import Arbelo.SystemView

// The connection point of an IO, wherever its instance shows it (`item`, null while none does),
// asked for its drop feedback while `feedback` is set: a body or a magnet that takes a link for
// that IO names the point and has it ringed.
ZkObjectAssociationQuery {
    id: root
    property bool feedback: false
    property Binding _feedbackBinding: Binding {
        when: root.item !== null
        target: root.item
        property: "forceContainsValidDragFeedback"
        value: root.feedback
    }
}
