// The content of a log window: the agent's stream as a filterable list.
import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

ArbeloLogStreamItem {
    id: root
    width: 800
    height: 640

    LogsView {
        id: logsView
        anchors.fill: parent
        possibleTypes: LogStreamManager.logTypes
        logsAreClickable: false
        logs: root.logStream ? root.logStream.logs : null
        function typeToColor(type) { return ArbeloTheme.logTWrapperColor(type) }
        onClearLogs: if (root.logStream) root.logStream.clearLogs()
    }

    Connections {
        target: root.logStream
        function onModelUpdated() { logsView.positionListViewAtEndIfNeeded() }
    }
}
