import QtQuick
import Arbelo.SystemView

// The connection point of an output that can be muted: the mute cross shows over it while the
// output, or the whole agent instance, is muted.
IOConnectionPoint {
    id: root
    readonly property bool muted: (root.io && root.io.isMuted === true)
                                  || (root.instance && root.instance.isMuted === true)

    // Made only while muted: most outputs never are.
    Loader {
        anchors.centerIn: parent
        active: root.muted
        sourceComponent: Component {
            IOMuteFeedback { objectName: "muteFeedback"; width: 12; height: 12 }
        }
    }
}
