import QtQuick
import QtQuick.Templates as T
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// The observer's palette: its decoder (CONFIG) and its history (HISTORY); it opens on the history
// when there is one.
ToolInstancePaletteRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property int historyCount: controller ? controller.history.count : 0
    readonly property int headerHeight: 44
    readonly property int pagesTop: tabs.y + tabs.height + 8
    minimumWidth: 216
    minimumHeight: pagesTop + config.implicitHeight + 8
    implicitWidth: 216
    implicitHeight: tabs.currentIndex === 0 ? minimumHeight : pagesTop + history.implicitHeight
    onControllerChanged: tabs.currentIndex = controller && controller.history.count > 0 ? 1 : 0

    // (dark enough for the kit's grey labels to read on it: 4.5 to 1 at least)
    Rectangle { anchors.fill: parent; color: S.ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2 }
    Text {
        objectName: "title"
        x: 12; width: closeButton.x - 20; height: root.headerHeight
        text: root.instance && root.instance.toolName ? root.instance.toolName : qsTr("I/O Observer")
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    SystemViewButtonIconDark {
        id: closeButton
        objectName: "closeButton"
        x: root.width - width - 10; y: (root.headerHeight - height) / 2
        text: "\u2715"
        onClicked: root.close()
    }
    T.TabBar {
        id: tabs
        objectName: "tabs"
        x: 8; y: root.headerHeight; width: root.width - 16; height: 18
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
        height: Math.max(implicitHeight, root.height - root.pagesTop)
        visible: tabs.currentIndex === 1
    }
}
