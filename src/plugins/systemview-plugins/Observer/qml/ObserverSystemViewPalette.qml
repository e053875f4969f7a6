import QtQuick
import QtQuick.Controls

// The observer's palette: its decoder (CONFIG) and its history (HISTORY).
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property int historyCount: controller ? controller.history.count : 0
    implicitWidth: 216
    implicitHeight: 44 + 30 + (tabs.currentIndex === 0 ? config.implicitHeight + 8 : history.implicitHeight)
    onControllerChanged: tabs.currentIndex = historyCount > 0 ? 1 : 0

    TabBar {
        id: tabs
        x: 8; y: 44; width: root.width - 16; height: 18
        TabButton { text: qsTr("CONFIG") }
        TabButton { objectName: "historyTab"; text: root.historyCount > 0 ? qsTr("HISTORY (%1)").arg(root.historyCount) : qsTr("HISTORY") }
    }
    ConfigPage { id: config; controller: root.controller; x: 8; y: 70; width: root.width - 16; visible: tabs.currentIndex === 0 }
    HistoryPage { id: history; controller: root.controller; x: 8; y: 70; width: root.width - 16; visible: tabs.currentIndex === 1 }
}
