import QtQuick
import Arbelo.SystemView

// The look of a class instance without an item of its plug-in: its body, header, texts and ports,
// painted as the exports paint them.
BaseClassInstanceViewRootItem {
    id: root

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
