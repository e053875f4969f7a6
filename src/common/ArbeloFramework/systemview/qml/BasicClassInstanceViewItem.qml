import QtQuick
import Arbelo.SystemView

// The base look of a class instance: body, header, texts and ports, painted as the exports paint
// them. View items of class plug-ins derive from it and add their own content on top.
BaseClassInstanceViewRootItem {
    id: root

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
