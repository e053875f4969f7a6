import QtQuick
import Arbelo.Library 1.0

// The QML of a library window: the left panel (title, list of library views, the current view's
// left-side item), its resize handle, the centre of a QML view and the loading screen.
LibraryRootItem {
    id: root
    objectName: "libraryRoot"

    readonly property int minimumCenterWidth: 710
    readonly property int minimumLeftPanelWidth: 290
    readonly property int maximumLeftPanelWidth: libraryEditor ? libraryEditor.windowWidth - minimumCenterWidth : 290
    readonly property int handleWidth: 4
    readonly property var currentPlugin: libraryEditor ? libraryEditor.currentPlugin : null
    readonly property bool centerIsQml: currentPlugin !== null && !libraryEditor.displaysQWidget

    focus: true

    onWidthChanged: if (leftPanel.width > maximumLeftPanelWidth) leftPanel.width = Math.max(minimumLeftPanelWidth, maximumLeftPanelWidth)
    onLibraryEditorChanged: if (libraryEditor) leftPanel.width = libraryEditor.leftPanelWidth

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Rectangle {
        objectName: "centerBackground"
        x: centerPanel.x; y: 0; width: root.width - x; height: root.height
        color: "white"
        visible: centerPanel.visible || Qt.platform.os !== "osx"
    }

    CenterPanel {
        id: centerPanel
        objectName: "centerPanel"
        x: leftPanel.visible ? leftPanel.width : 0
        width: root.width - x
        height: root.height
        libraryEditor: root.libraryEditor
        visible: width > 0 && root.centerIsQml
    }

    LeftPanel {
        id: leftPanel
        objectName: "leftPanel"
        height: root.height
        width: 290
        visible: !root.libraryEditor || root.libraryEditor.leftPanelVisible
        libraryEditor: root.libraryEditor
        Component.onCompleted: if (root.libraryEditor) width = root.libraryEditor.leftPanelWidth
        onWidthChanged: if (root.libraryEditor && root.libraryEditor.leftPanelWidth !== width) root.libraryEditor.leftPanelWidth = width
    }

    // The left panel's resize handle: never narrower than 290, and past the maximum the window widens.
    MouseArea {
        id: handle
        objectName: "resizeHandle"
        x: leftPanel.width - root.handleWidth / 2
        width: root.handleWidth
        height: root.height
        visible: leftPanel.visible
        cursorShape: Qt.SplitHCursor
        property real pressX: 0
        property int startWidth: 0
        onPressed: (mouse) => { pressX = mapToItem(root, mouse.x, 0).x; startWidth = leftPanel.width }
        onPositionChanged: (mouse) => {
            const pointer = mapToItem(root, mouse.x, 0).x
            if (pointer < root.minimumLeftPanelWidth) {
                leftPanel.width = root.minimumLeftPanelWidth
                return
            }
            const wanted = Math.max(root.minimumLeftPanelWidth, startWidth + pointer - pressX)
            if (wanted > root.maximumLeftPanelWidth && root.libraryEditor) {
                const extra = wanted - Math.max(leftPanel.width, root.maximumLeftPanelWidth)
                leftPanel.width = wanted
                if (extra > 0)
                    root.libraryEditor.adjustWindowWidthBy(extra)
            } else {
                leftPanel.width = wanted
            }
        }
    }

    LoadingScreen {
        anchors.fill: parent
        loading: root.centerIsQml && centerPanel.loading
    }
}
