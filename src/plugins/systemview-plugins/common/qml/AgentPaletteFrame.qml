// The palette of an instance of an agent class: the instance's name, a row of tabs and the page of
// the tab chosen. The member gives the tabs' titles, its pages (as children, in the tabs' order)
// and the height of the pages. The palette resizes itself: the grip in its bottom-left corner (the
// palettes sit along the right side of the view) drags its size within its limits, a double click
// there gives it back its own size, and pages taller than the palette scroll.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Arbelo.UI.Sketch 1.0 as S

Item {
    id: root
    property var instance: null
    property var tabTitles: []
    property int currentTab: 0
    property real contentHeight: 100
    default property alias pages: stack.data
    readonly property int headerHeight: 44
    readonly property int tabsHeight: 30
    property bool allowsHorizontalResizing: true
    property bool allowsVerticalResizing: true
    property int minimumWidth: 310
    property int maximumWidth: 900
    property int minimumHeight: 150
    property int maximumHeight: 1200
    // The size the grip gave (0: the palette's own).
    property real chosenWidth: 0
    property real chosenHeight: 0
    readonly property real ownWidth: 340
    readonly property real ownHeight: headerHeight + tabsHeight + contentHeight + 8
    implicitWidth: chosenWidth > 0 ? chosenWidth : ownWidth
    implicitHeight: chosenHeight > 0 ? chosenHeight : ownHeight

    Rectangle { anchors.fill: parent; color: S.ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg }
    Text {
        objectName: "title"
        x: 12; width: root.width - 24; height: root.headerHeight
        text: root.instance ? root.instance.name : ""
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    Row {
        id: tabs
        x: 12; y: root.headerHeight; height: root.tabsHeight
        spacing: 16
        Repeater {
            model: root.tabTitles
            delegate: S.TabButtonPalette {
                required property int index
                required property string modelData
                objectName: "tab_" + index
                height: 18
                width: implicitWidth
                text: modelData
                checkable: false
                checked: root.currentTab === index
                onClicked: root.currentTab = index
            }
        }
    }
    Rectangle {
        x: 0; y: root.headerHeight + 22; width: root.width; height: 1
        color: S.ArbeloUISketchTheme.ombGreyGrey5
    }
    Flickable {
        id: scroller
        objectName: "pagesScroller"
        x: 0; y: root.headerHeight + root.tabsHeight
        width: root.width; height: Math.max(0, root.height - y - 8)
        contentWidth: width; contentHeight: root.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        StackLayout {
            id: stack
            objectName: "pages"
            width: scroller.width; height: root.contentHeight
            currentIndex: root.currentTab
        }
    }
    Item {
        id: grip
        objectName: "resizeGrip"
        visible: root.allowsHorizontalResizing || root.allowsVerticalResizing
        x: 0; y: root.height - height; width: 16; height: 16
        Text {
            anchors.fill: parent
            text: "\u25E3"
            color: S.ArbeloUISketchTheme.ombGreyGrey4
            font.pixelSize: 10
            horizontalAlignment: Text.AlignLeft; verticalAlignment: Text.AlignBottom
            leftPadding: 3; bottomPadding: 2
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeBDiagCursor
            property point start
            property real startWidth: 0
            property real startHeight: 0
            // Positions in the window: the grip moves with the palette's edges.
            onPressed: function (mouse) {
                start = mapToItem(null, mouse.x, mouse.y)
                startWidth = root.width
                startHeight = root.height
            }
            onPositionChanged: function (mouse) {
                if (!pressed)
                    return
                const at = mapToItem(null, mouse.x, mouse.y)
                if (root.allowsHorizontalResizing)
                    root.chosenWidth = Math.min(root.maximumWidth, Math.max(root.minimumWidth, startWidth - (at.x - start.x)))
                if (root.allowsVerticalResizing)
                    root.chosenHeight = Math.min(root.maximumHeight, Math.max(root.minimumHeight, startHeight + (at.y - start.y)))
            }
            onDoubleClicked: {
                root.chosenWidth = 0
                root.chosenHeight = 0
            }
        }
    }
}
