import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// The base of a class instance's palette: its name, the agent toggle (showIsAgentToggle), a close
// button, the tab row and the paged body. The member places its pages inside (in the tabs' order)
// and names its tabs by tabTitles, or places tab buttons of its own in tabBar; a click on a tab
// shows the page of the same index (body.currentIndex, which the member may set too). The palette's
// own height follows contentHeight (by default the page shown); pages taller than the palette
// scroll. The toggle asks the manager to make the instance an agent or not; while the user is asked
// to confirm, it shows the state asked for, and it shows the instance's real state again when the
// change is refused or declined (cancelUpdateInstanceIsAgent).
ClassInstancePaletteRootItem {
    id: root
    property bool showIsAgentToggle: true
    // The titles of the tabs the palette makes (objects "tab_0", "tab_1" ...).
    property var tabTitles: []
    // Items placed in the tab row after those tabs (tab buttons: a click opens their page).
    property alias tabBar: tabRow.contentData
    // The paged body: the pages declared inside the palette; currentIndex is the page shown.
    readonly property alias body: stack
    default property alias pages: stack.data
    readonly property Item currentPage: stack.currentIndex >= 0 && stack.currentIndex < stack.children.length
                                        ? stack.children[stack.currentIndex] : null
    // The height the pages need; the palette's own height follows it.
    property real contentHeight: currentPage ? currentPage.implicitHeight : 80
    readonly property int headerHeight: 44
    readonly property int tabsHeight: tabRow.count > 0 ? 30 : 0

    minimumWidth: 310
    minimumHeight: 300
    maximumWidth: 900
    maximumHeight: 1200
    implicitWidth: 340
    implicitHeight: headerHeight + tabsHeight + contentHeight + 8

    // (dark enough for the kit's grey labels and tab titles to read on it: 4.5 to 1 at least)
    Rectangle {
        objectName: "paletteBackground"
        anchors.fill: parent
        color: S.ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
    }
    Text {
        objectName: "paletteTitle"
        x: 12; width: (agentToggle.visible ? agentToggle.x : closeButton.x) - 20; height: root.headerHeight
        text: root.instance ? root.instance.name : ""
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }

    // "Agent": on while the instance is an agent.
    Item {
        id: agentToggle
        objectName: "agentToggle"
        readonly property bool realState: root.instance ? root.instance.isAgent : false
        // The state shown: the real one, or the one asked for while a confirmation is pending.
        property bool shownState: realState
        onRealStateChanged: shownState = realState
        readonly property bool canToggle: root.instance !== null && root.instance.canChangeIsAgent
                                          && !root.instance.agentIsRunning
        visible: root.showIsAgentToggle && root.instance !== null
        x: closeButton.x - width - 10; y: 11
        width: agentLabel.implicitWidth + 8 + track.width
        height: 22
        opacity: canToggle ? 1 : 0.45
        Text {
            id: agentLabel
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Agent")
            color: "white"; font.family: "Asap"; font.pixelSize: 12
        }
        Rectangle {
            id: track
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 34; height: 18; radius: 9
            color: agentToggle.shownState ? S.ArbeloUISketchTheme.ombColorOrangeOmb : S.ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
            border.width: 1
            border.color: S.ArbeloUISketchTheme.ombGreyGrey5
            Rectangle {
                objectName: "agentToggleKnob"
                width: 14; height: 14; radius: 7
                y: 2
                x: agentToggle.shownState ? parent.width - width - 2 : 2
                color: "white"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: agentToggle.canToggle
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                agentToggle.shownState = !agentToggle.realState
                SystemViewManager.updateInstanceIsAgent(root.instance, agentToggle.shownState)
            }
        }
        Connections {
            target: SystemViewManager
            function onCancelUpdateInstanceIsAgent(instance) {
                if (instance === root.instance)
                    agentToggle.shownState = agentToggle.realState
            }
        }
    }
    SystemViewButtonIconDark {
        id: closeButton
        objectName: "closeButton"
        x: root.width - width - 10; y: 10
        text: "\u2715"
        onClicked: root.close()
    }

    T.TabBar {
        id: tabRow
        objectName: "paletteTabs"
        visible: count > 0
        x: 12; y: root.headerHeight; width: root.width - 24; height: 18
        spacing: 16
        background: null
        contentItem: ListView {
            model: tabRow.contentModel
            currentIndex: tabRow.currentIndex
            spacing: tabRow.spacing
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
        }
        // A click on a tab opens its page.
        onCurrentIndexChanged: stack.currentIndex = currentIndex
        Repeater {
            // By count: a title that changes (a number of agents) keeps its button and the tab open.
            model: root.tabTitles.length
            delegate: S.TabButtonPalette {
                required property int index
                objectName: "tab_" + index
                width: implicitWidth
                text: root.tabTitles[index] !== undefined ? root.tabTitles[index] : ""
            }
        }
    }
    Rectangle {
        visible: tabRow.visible
        x: 0; y: root.headerHeight + 22; width: root.width; height: 1
        color: S.ArbeloUISketchTheme.ombGreyGrey5
    }
    Flickable {
        id: scroller
        objectName: "pagesScroller"
        y: root.headerHeight + root.tabsHeight
        width: root.width; height: Math.max(0, root.height - y - 8)
        contentWidth: width; contentHeight: root.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        StackLayout {
            id: stack
            objectName: "paletteBody"
            width: scroller.width; height: Math.max(root.contentHeight, scroller.height)
            // The member's choice of page shows in the tab row.
            onCurrentIndexChanged: tabRow.currentIndex = currentIndex
        }
    }
}
