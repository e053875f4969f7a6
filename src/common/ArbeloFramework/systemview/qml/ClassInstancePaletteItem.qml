import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The base of a class instance's palette: its name, the agent toggle, a close button, a row of tabs
// and the page of the tab chosen (the pages are declared inside, in the tabs' order; the plug-in's
// own pages, or the information and agents pages of the default palette). The toggle asks the
// manager to make the instance an agent or not; while the user is asked to confirm, it shows the
// state asked for, and it shows the instance's real state again when the change is refused or
// declined (cancelUpdateInstanceIsAgent).
ClassInstancePaletteRootItem {
    id: root
    default property alias pages: body.data
    property var tabTitles: [qsTr("INFO")]
    property int currentTab: 0
    readonly property Item currentPage: currentTab >= 0 && currentTab < body.children.length ? body.children[currentTab] : null
    readonly property int headerHeight: 44
    readonly property int tabsHeight: tabTitles.length > 1 ? 30 : 0

    minimumWidth: 310
    minimumHeight: 300
    implicitWidth: 310
    implicitHeight: Math.max(minimumHeight, headerHeight + tabsHeight + (currentPage ? currentPage.height : 80) + 16)

    function _showCurrentTab() {
        for (var i = 0; i < body.children.length; ++i)
            body.children[i].visible = (i === root.currentTab)
    }
    onCurrentTabChanged: _showCurrentTab()
    Component.onCompleted: _showCurrentTab()

    // (a tool's fill: the palette stands out of the view behind it)
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: SystemViewTheme.palette.toolDefaultFillColor
        border.width: 1
        border.color: SystemViewTheme.palette.toolDefaultBorderColor
    }
    Text {
        objectName: "paletteTitle"
        x: 12; y: 12; width: agentToggle.x - 20
        text: root.instance ? root.instance.name : ""
        color: SystemViewTheme.palette.textColor
        font.bold: true; font.pixelSize: 16; elide: Text.ElideRight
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
        visible: root.instance !== null
        x: root.width - width - 44; y: 12
        width: agentLabel.implicitWidth + 8 + track.width
        height: 22
        opacity: canToggle ? 1 : 0.45
        Text {
            id: agentLabel
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Agent")
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 12
        }
        Rectangle {
            id: track
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 34; height: 18; radius: 9
            color: agentToggle.shownState ? SystemViewTheme.selectionColor : SystemViewTheme.palette.darkGrey
            border.width: 1
            border.color: SystemViewTheme.palette.toolDefaultBorderColor
            Rectangle {
                objectName: "agentToggleKnob"
                width: 14; height: 14; radius: 7
                y: 2
                x: agentToggle.shownState ? parent.width - width - 2 : 2
                color: SystemViewTheme.palette.textColor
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
        objectName: "closeButton"
        x: root.width - width - 10; y: 10
        text: "\u2715"
        onClicked: root.close()
    }

    Row {
        objectName: "paletteTabs"
        visible: root.tabTitles.length > 1
        x: 12; y: root.headerHeight
        height: root.tabsHeight
        spacing: 16
        Repeater {
            model: root.tabTitles
            delegate: Text {
                required property string modelData
                required property int index
                objectName: "tab_" + index
                height: root.tabsHeight
                verticalAlignment: Text.AlignVCenter
                text: modelData
                color: index === root.currentTab ? SystemViewTheme.selectionColor : SystemViewTheme.palette.textColor
                font.pixelSize: 12; font.bold: true
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.currentTab = parent.index
                }
            }
        }
    }
    Item {
        id: body
        objectName: "paletteBody"
        x: 12; y: root.headerHeight + root.tabsHeight + 4
        width: root.width - 24
        height: root.height - y - 10
        clip: true
        onChildrenChanged: root._showCurrentTab()
    }
}
