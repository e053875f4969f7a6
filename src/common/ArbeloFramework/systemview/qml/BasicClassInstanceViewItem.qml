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

    // Taking part in an active simulation: sliding stripes over the body (dark while the agent
    // runs, light otherwise).
    SeamlessHatchPattern {
        objectName: "activeSimulationHatch"
        anchors.fill: parent
        visible: root.instance ? root.instance.simulationActive : false
        darkTiles: root.instance ? !!root.instance.agentIsRunning : false
    }
}
