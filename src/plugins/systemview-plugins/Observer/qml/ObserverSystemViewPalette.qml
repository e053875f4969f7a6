import QtQuick
import QtQuick.Templates as T
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The observer's palette: its decoder (CONFIG) and its history (HISTORY); it opens on the history
// when there is one.
ToolInstancePalette {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property int historyCount: controller ? controller.history.count : 0
    // (in the content area, below the header)
    readonly property int pagesTop: tabs.y + tabs.height + 8
    title: instance && instance.toolName ? instance.toolName : qsTr("I/O Observer")
    minimumWidth: 216
    minimumHeight: headerHeight + pagesTop + config.implicitHeight + 8
    implicitWidth: 216
    implicitHeight: tabs.currentIndex === 0 ? minimumHeight : headerHeight + pagesTop + history.implicitHeight
    onControllerChanged: tabs.currentIndex = controller && controller.history.count > 0 ? 1 : 0

    T.TabBar {
        id: tabs
        objectName: "tabs"
        x: 8; y: 0; width: root.width - 16; height: 18
        spacing: 16
        background: null
        contentItem: ListView {
            model: tabs.contentModel
            currentIndex: tabs.currentIndex
            spacing: tabs.spacing
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
        }
        S.TabButtonPalette { objectName: "configTab"; width: implicitWidth; text: qsTr("CONFIG") }
        S.TabButtonPalette {
            objectName: "historyTab"; width: implicitWidth
            text: root.historyCount > 0 ? qsTr("HISTORY (%1)").arg(root.historyCount) : qsTr("HISTORY")
        }
    }
    ConfigPage {
        id: config
        controller: root.controller
        x: 8; y: root.pagesTop; width: root.width - 16
        visible: tabs.currentIndex === 0
    }
    HistoryPage {
        id: history
        controller: root.controller
        x: 8; y: root.pagesTop; width: root.width - 16
        height: Math.max(implicitHeight, root.contentArea.height - root.pagesTop)
        visible: tabs.currentIndex === 1
    }
}
