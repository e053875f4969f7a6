import QtQuick
import QtQuick.Controls
import ObserverPlugin 1.0

// The history of the observed values: order, timestamps, download and clear; a click copies a value.
Item {
    id: root
    property var controller: null
    implicitWidth: 200
    implicitHeight: 290

    SortFilterDateOrder {
        id: ordered
        sourceModel: root.controller ? root.controller.history : null
        mostRecentFirst: root.controller ? root.controller.mostRecentFirst : true
    }
    Row {
        spacing: 4; height: 24
        Button { width: 20; height: 16; checkable: true; checked: root.controller ? root.controller.mostRecentFirst : true; onToggled: root.controller.updateMostRecentFirst(checked) }
        Button { width: 20; height: 16; checkable: true; checked: root.controller ? root.controller.showTimestamps : true; onToggled: root.controller.updateShowTimestamps(checked) }
    }
    Row {
        anchors.right: parent.right; spacing: 4; height: 24
        Button { objectName: "downloadButton"; width: 20; height: 16; text: "↓"; enabled: root.controller ? root.controller.history.count > 0 : false; onClicked: root.controller.downloadHistory() }
        Button { width: 20; height: 16; text: "×"; onClicked: root.controller.clearHistory() }
    }
    ListView {
        y: 28; width: parent.width; height: Math.min(contentHeight, root.height - 28)
        clip: true; spacing: 14
        model: ordered
        delegate: HistoryValue { width: ListView.view.width; entry: model.qtObject; showTimestamp: root.controller ? root.controller.showTimestamps : true }
    }
}
