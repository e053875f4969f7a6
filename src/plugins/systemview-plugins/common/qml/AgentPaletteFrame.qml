// The palette of an instance of an agent class: the instance's name, a row of tabs and the page of
// the tab chosen. The member gives the tabs' titles, its pages (as children, in the tabs' order)
// and the height of the pages.
import QtQuick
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
    implicitWidth: 340
    implicitHeight: headerHeight + tabsHeight + contentHeight + 8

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
    StackLayout {
        id: stack
        objectName: "pages"
        x: 0; y: root.headerHeight + root.tabsHeight
        width: root.width; height: root.contentHeight
        currentIndex: root.currentTab
    }
}
