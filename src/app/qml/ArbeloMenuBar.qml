import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0

// The editor's menu bar. It holds no logic of its own: every entry emits one signal, which the
// main window handles; the window sets the properties that enable or check the entries. Entries
// emit after their menu has closed (Qt.callLater), but "Getting started", the Debug menu's sleep
// and wake entry, "Clear settings" and "Clear QML cache", which emit at once. Each shortcut is the
// platform's standard key sequence of its entry (none where the platform gives none).
MenuBar {
    id: root
    objectName: "menuBar"

    // Titles as desktop menu bars have them: with a menu open, the title the pointer rests on
    // opens its menu at once, and a click on that title then keeps it open (only a click on the
    // title of a menu opened by its own click closes it). A menu closed with Escape while the
    // pointer rests on its title leaves the bar as if menus were still open (the next title
    // hovered would open its menu): the bar's own toggle on the title ends that mode; the title
    // then shows no highlight until the pointer comes onto a title again.
    delegate: MenuBarItem {
        id: barItem
        property double pressedAt: 0
        // The menu came with the pointer resting on the title while another menu was open.
        property bool openedByHover: false
        // Closed with Escape while the pointer rested on the title.
        property bool escaped: false
        onPressed: pressedAt = Date.now()
        onHoveredChanged: escaped = false
        Connections {
            target: barItem.menu
            function onAboutToShow() {
                root._noteFocusBeforeMenus(barItem.Window.activeFocusItem)
                barItem.escaped = false
                barItem.openedByHover = barItem.hovered && Date.now() - barItem.pressedAt > 500
            }
            function onClosed() {
                // (After what an entry chosen does at once, such as opening a dialog, and after
                // the next title's menu opened when the pointer moved on to it.)
                Qt.callLater(root._giveBackFocusWithoutMenu)
                barItem.openedByHover = false
                if (barItem.highlighted && barItem.hovered && Date.now() - barItem.pressedAt > 100) {
                    barItem.triggered()
                    barItem.escaped = true
                }
            }
        }
        // The click on the title of a menu that the pointer opened: taken here, so that the
        // title's own toggle does not close it again.
        MouseArea {
            anchors.fill: parent
            enabled: barItem.openedByHover && barItem.menu !== null && barItem.menu.visible
            onPressed: barItem.openedByHover = false
        }
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            color: barItem.down || (barItem.highlighted && !barItem.escaped) ? barItem.palette.mid : "transparent"
        }
    }

    // The recent-file entries (absolute paths, most recent first).
    property var recentFiles: []
    property bool canUndo: false
    property bool canRedo: false
    property bool canCut: false
    property bool canCopy: false
    property bool canPaste: false
    // The checked state of "Show links".
    property bool showLinks: true

    // Whether the SysML v2 converter is there.
    readonly property bool _sysMLV2Available: SysMLV2.hasExecutable
    // The Debug menu, last in the bar: in debug builds (a test may show it in any build).
    property bool _debugMenuShown: ApplicationUtils.isDebug

    signal createNewSystem()
    signal openSystem()
    signal openArbeloV3Platform()
    signal openSysMLV2()
    signal openFile(string filePath)
    signal clearRecentFiles()
    signal save()
    signal saveAs()
    signal importSystem()
    signal importAgentDefinition()
    signal importSysMLV2()
    signal exportCurrentSystemViewAsPDF(bool useDarkTheme)
    signal exportCurrentSystemViewAsSVG(bool useDarkTheme)
    signal takeSnapshot()
    signal copySnapshotToClipboard()
    signal convertLogsToVandVScript(real speed)
    signal exit()
    signal undo()
    signal redo()
    signal cut()
    signal copy()
    signal paste()
    signal preferences()
    signal zoomIn()
    signal zoomOut()
    signal fitAllInView()
    signal resetZoom()
    signal setShowLinks(bool value)
    signal toggleFullscreen()
    signal setDebugVisualizationMode(int value)
    signal setShowFrameRate(bool value)
    signal badAccessCrash()
    signal simuleSleep()
    signal simuleWake()
    signal clearSettings()
    signal clearQMLCache()
    signal aboutApplication()
    signal aboutThirdParties()
    signal checkForUpdates()
    signal gettingStarted()
    signal onlineDocumentation()
    signal reportBug()

    // The item that had the keys before the bar's menus opened (the view, a field). A menu closed
    // with Escape leaves them on the bar, where the view's own keys (Ctrl+0, the arrows)
    // would no longer reach it: once the menus are closed it takes them back, unless what an entry
    // did gave them to another item (a dialog, a field).
    property Item _focusBeforeMenus: null
    function _withinBar(item) {
        for (let i = item; i; i = i.parent) {
            if (i === root)
                return true
        }
        return false
    }
    function _noteFocusBeforeMenus(item) {
        if (item && item.visible && !root._withinBar(item))
            root._focusBeforeMenus = item
    }
    function _giveBackFocus() {
        const before = root._focusBeforeMenus
        root._focusBeforeMenus = null
        const focused = root.Window.activeFocusItem
        if (before && before.visible && (!focused || !focused.visible || root._withinBar(focused)))
            before.forceActiveFocus()
    }

    // Once no menu of the bar is open, the keys go back where they were.
    function _giveBackFocusWithoutMenu() {
        for (let i = 0; i < root.count; ++i) {
            const menu = root.menuAt(i)
            if (menu && menu.visible)
                return
        }
        root._giveBackFocus()
    }

    // A name shown as an entry's text: its "&" are literal, not shortcut marks.
    function _literal(text) { return String(text).replace(/&/g, "&&") }

    Menu {
        title: qsTr("&File")
        MenuItem {
            action: Action {
                text: qsTr("&New system")
                shortcut: StandardKey.New
                onTriggered: Qt.callLater(root.createNewSystem)
            }
        }
        MenuItem {
            action: Action {
                text: qsTr("Open a system...")
                shortcut: StandardKey.Open
                onTriggered: Qt.callLater(root.openSystem)
            }
        }
        MenuItem { text: qsTr("Open a Arbelo v3 platform..."); onTriggered: Qt.callLater(root.openArbeloV3Platform) }
        // SysML v2 models need their converter beside the editor.
        MenuItem {
            text: qsTr("Open a SysML v2 model...")
            enabled: root._sysMLV2Available
            onTriggered: Qt.callLater(root.openSysMLV2)
        }
        Menu {
            id: recentFilesMenu
            objectName: "recentFilesMenu"
            title: qsTr("Recent files")
            enabled: root.recentFiles.length > 0
            // One entry per file, inserted before the separator as the list changes (a Repeater
            // in a menu would take a row of its own).
            Instantiator {
                model: root.recentFiles
                delegate: MenuItem {
                    required property string modelData
                    // The title the controller gives the file.
                    text: root._literal(Arbelo.menuItemTextForFilePath(modelData))
                    onTriggered: Qt.callLater(root.openFile, modelData)
                }
                onObjectAdded: (index, object) => recentFilesMenu.insertItem(index, object)
                // (The instantiator destroys the entry it gives up; a new list gives up every
                // entry before making the new ones.)
                onObjectRemoved: (index, object) => {
                    for (let i = 0; i < recentFilesMenu.count; ++i) {
                        if (recentFilesMenu.itemAt(i) === object) {
                            recentFilesMenu.takeItem(i)
                            return
                        }
                    }
                }
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("Clear recent files")
                enabled: root.recentFiles.length > 0
                onTriggered: Qt.callLater(root.clearRecentFiles)
            }
        }
        MenuSeparator {}
        MenuItem {
            action: Action {
                text: qsTr("Save")
                shortcut: StandardKey.Save
                onTriggered: Qt.callLater(root.save)
            }
        }
        MenuItem {
            action: Action {
                text: qsTr("Save As...")
                shortcut: StandardKey.SaveAs
                onTriggered: Qt.callLater(root.saveAs)
            }
        }
        MenuSeparator {}
        MenuItem { text: qsTr("Import a system..."); onTriggered: Qt.callLater(root.importSystem) }
        MenuItem { text: qsTr("Import an agent definition..."); onTriggered: Qt.callLater(root.importAgentDefinition) }
        MenuItem {
            text: qsTr("Import a SysML v2 model...")
            enabled: root._sysMLV2Available
            onTriggered: Qt.callLater(root.importSysMLV2)
        }
        MenuSeparator {}
        Menu {
            title: qsTr("Export")
            Menu {
                title: qsTr("Current system view as PDF")
                MenuItem { objectName: "exportPdfDark"; text: qsTr("Using dark theme..."); onTriggered: Qt.callLater(root.exportCurrentSystemViewAsPDF, true) }
                MenuItem { objectName: "exportPdfLight"; text: qsTr("Using light theme..."); onTriggered: Qt.callLater(root.exportCurrentSystemViewAsPDF, false) }
            }
            Menu {
                title: qsTr("Current system view as SVG")
                MenuItem { objectName: "exportSvgDark"; text: qsTr("Using dark theme..."); onTriggered: Qt.callLater(root.exportCurrentSystemViewAsSVG, true) }
                MenuItem { objectName: "exportSvgLight"; text: qsTr("Using ligth theme..."); onTriggered: Qt.callLater(root.exportCurrentSystemViewAsSVG, false) }
            }
        }
        MenuSeparator {}
        MenuItem {
            action: Action {
                text: qsTr("Take a snapshot")
                shortcut: StandardKey.AddTab
                onTriggered: Qt.callLater(root.takeSnapshot)
            }
        }
        MenuItem { text: qsTr("Copy snapshot to clipboard"); onTriggered: Qt.callLater(root.copySnapshotToClipboard) }
        MenuSeparator {}
        Menu {
            title: qsTr("Convert logs to V&&V script")
            Repeater {
                model: [["x1.0 (real speed)", 1.0], ["x2.0", 2.0], ["x3.0", 3.0], ["x4.0", 4.0], ["x5.0", 5.0], ["x10.0", 10.0]]
                delegate: MenuItem {
                    required property var modelData
                    text: modelData[0]
                    onTriggered: Qt.callLater(root.convertLogsToVandVScript, modelData[1])
                }
            }
            MenuSeparator {}
            MenuItem { text: qsTr("Without timers"); onTriggered: Qt.callLater(root.convertLogsToVandVScript, 0.0) }
        }
        MenuSeparator {}
        MenuItem { text: qsTr("E&xit"); onTriggered: Qt.callLater(root.exit) }
    }
    Menu {
        title: qsTr("&Edit")
        MenuItem {
            objectName: "undoMenuItem"
            action: Action {
                text: qsTr("&Undo")
                shortcut: StandardKey.Undo
                enabled: root.canUndo
                onTriggered: Qt.callLater(root.undo)
            }
        }
        MenuItem {
            objectName: "redoMenuItem"
            action: Action {
                text: qsTr("&Redo")
                shortcut: StandardKey.Redo
                enabled: root.canRedo
                onTriggered: Qt.callLater(root.redo)
            }
        }
        MenuSeparator {}
        MenuItem {
            objectName: "cutMenuItem"
            action: Action {
                text: qsTr("Cu&t")
                shortcut: StandardKey.Cut
                enabled: root.canCut
                onTriggered: Qt.callLater(root.cut)
            }
        }
        MenuItem {
            objectName: "copyMenuItem"
            action: Action {
                text: qsTr("Copy")
                shortcut: StandardKey.Copy
                enabled: root.canCopy
                onTriggered: Qt.callLater(root.copy)
            }
        }
        MenuItem {
            objectName: "pasteMenuItem"
            action: Action {
                text: qsTr("Paste")
                shortcut: StandardKey.Paste
                enabled: root.canPaste
                onTriggered: Qt.callLater(root.paste)
            }
        }
        MenuSeparator {}
        MenuItem {
            action: Action {
                text: qsTr("Preferences...")
                shortcut: StandardKey.Preferences
                onTriggered: Qt.callLater(root.preferences)
            }
        }
    }
    Menu {
        title: qsTr("View")
        MenuItem {
            action: Action {
                text: qsTr("Zoom In")
                shortcut: StandardKey.ZoomIn
                onTriggered: Qt.callLater(root.zoomIn)
            }
        }
        MenuItem {
            action: Action {
                text: qsTr("Zoom out")
                shortcut: StandardKey.ZoomOut
                onTriggered: Qt.callLater(root.zoomOut)
            }
        }
        MenuItem { text: qsTr("Fit all in view"); onTriggered: Qt.callLater(root.fitAllInView) }
        MenuItem { text: qsTr("Scale to 100%"); onTriggered: Qt.callLater(root.resetZoom) }
        MenuSeparator {}
        MenuItem {
            objectName: "showLinksMenuItem"
            text: qsTr("Show links")
            checkable: true
            checked: root.showLinks
            onTriggered: {
                // The entry shows the window's state again once the window has taken the new one.
                const value = checked
                checked = Qt.binding(function () { return root.showLinks })
                Qt.callLater(root.setShowLinks, value)
            }
        }
        MenuSeparator {}
        MenuItem {
            action: Action {
                text: qsTr("Toggle fullscreen")
                // (The platform's find shortcut.)
                shortcut: StandardKey.Find
                onTriggered: Qt.callLater(root.toggleFullscreen)
            }
        }
    }
    Menu {
        title: qsTr("&Help")
        MenuItem { text: qsTr("&About %1").arg(Qt.application.name); onTriggered: Qt.callLater(root.aboutApplication) }
        MenuItem { text: qsTr("Third Party Notices"); onTriggered: Qt.callLater(root.aboutThirdParties) }
        MenuSeparator {}
        MenuItem { text: qsTr("Check for updates"); onTriggered: Qt.callLater(root.checkForUpdates) }
        MenuSeparator {}
        MenuItem { text: qsTr("Getting started"); enabled: false; onTriggered: root.gettingStarted() }
        MenuItem { text: qsTr("Online documentation..."); onTriggered: Qt.callLater(root.onlineDocumentation) }
        MenuSeparator {}
        MenuItem { text: qsTr("Report bug..."); enabled: false; onTriggered: Qt.callLater(root.reportBug) }
    }

    property Menu _debugMenu: null
    function _updateDebugMenu() {
        if (root._debugMenuShown && root._debugMenu === null) {
            root._debugMenu = debugMenuComponent.createObject(root)
            root.addMenu(root._debugMenu)
        } else if (!root._debugMenuShown && root._debugMenu !== null) {
            const menu = root._debugMenu
            root._debugMenu = null
            root.removeMenu(menu)
            menu.destroy()
        }
    }
    on_DebugMenuShownChanged: _updateDebugMenu()
    Component.onCompleted: _updateDebugMenu()

    Component {
        id: debugMenuComponent
        Menu {
            id: debug
            objectName: "debugMenu"
            title: qsTr("Debug")
            // The scene graph's visualisations, one at a time; ZkQuickDebugVisualizationMode's values.
            property ActionGroup visualizations: ActionGroup { exclusive: true }
            Repeater {
                model: [[qsTr("Normal rendering"), 0], [qsTr("Visualize clipping"), 2], [qsTr("Visualize batches"), 1],
                        [qsTr("Visualize overdraw"), 4], [qsTr("Visualize changes"), 3]]
                delegate: MenuItem {
                    required property var modelData
                    action: Action {
                        text: modelData[0]
                        checkable: true
                        checked: modelData[1] === 0
                        ActionGroup.group: debug.visualizations
                        onTriggered: Qt.callLater(root.setDebugVisualizationMode, modelData[1])
                    }
                }
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("Show frame rate")
                checkable: true
                onTriggered: Qt.callLater(root.setShowFrameRate, checked)
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("Crash (💣 BAD_ACCESS)")
                checkable: true
                onTriggered: Qt.callLater(root.badAccessCrash)
            }
            MenuSeparator {}
            MenuItem {
                objectName: "sleepWakeMenuItem"
                text: checked ? qsTr("Wake") : qsTr("Sleep")
                checkable: true
                onTriggered: {
                    if (checked)
                        root.simuleSleep()
                    else
                        root.simuleWake()
                }
            }
            MenuSeparator {}
            MenuItem { text: qsTr("Clear settings"); onTriggered: root.clearSettings() }
            MenuItem { text: qsTr("Clear QML cache"); onTriggered: root.clearQMLCache() }
        }
    }
}
