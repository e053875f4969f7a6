import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI 1.0 as UIKit
import RuvideviArbelo 1.0 as Framework
import RuvideviArbelo.UI 1.0 as UI
import ZkQuick 1.0 as Zk
import ZkSketchQuick 1.0 as ZkSketch
import "Main" as Main
import "Popups" as Popups

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    // 1920 x 1080 at start, at least 1024 x 768, never larger than the screen's free area.
    width: Math.min(1920, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1920)
    height: Math.min(1080, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 1080)
    minimumWidth: Math.min(1024, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1024)
    minimumHeight: Math.min(768, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 768)
    visible: true
    // A window manager keeps the window at least at its minimum size; sized smaller without one (or
    // by a program that sizes windows), the window takes its minimum size again, so that the
    // header's view list, "+", switch and network button are never cut off.
    function _keepMinimumSize() {
        if (width < minimumWidth)
            width = minimumWidth
        if (height < minimumHeight)
            height = minimumHeight
    }
    onWidthChanged: if (width < minimumWidth) Qt.callLater(_keepMinimumSize)
    onHeightChanged: if (height < minimumHeight) Qt.callLater(_keepMinimumSize)
    // The application and its version; while the frame rate is measured (in debug builds, as the
    // Debug menu asks), the frames per second and the frame time, both smoothed.
    title: frameRateAnimation.running
           ? (frameRateAnimation.smoothFrameTime > 0
              ? "FPS: %1 -- Frame time: %2 ms".arg(Math.round(1 / frameRateAnimation.smoothFrameTime))
                                             .arg(Math.round(1000 * frameRateAnimation.smoothFrameTime))
              : "FPS: 0 -- Frame time: ... ms")
           : "%1 - v%2".arg(Qt.application.displayName).arg(Qt.application.version)
    FrameAnimation {
        id: frameRateAnimation
        running: mainWindow.started && ApplicationUtils.isDebug && Arbelo.showFrameRate
    }
    // The system views' window colour (dark or light, as the preferences choose).
    color: SystemViewTheme.palette.windowColor

    // Quitting was answered (saved or dropped): the window closes.
    property bool closeAccepted: false

    // The commands that replace the document, once unsaved changes are saved or dropped: "new",
    // "newAndConnect", "restart", "quit", or the path of a file to open. "open" shows the open
    // dialog first (the question comes once a file is chosen). While a question is asked, every
    // other request is refused: its answer runs the action it was asked for, and that one only.
    // `cancelled` (optional) runs when the question is cancelled, its save cancelled or failed, or
    // the request refused.
    function askThen(action, cancelled) {
        if (saveChangesPopup.asking) {
            Arbelo.raiseMainWindow()
            if (typeof cancelled === "function")
                cancelled()
            return
        }
        if (action === "open") {
            Arbelo.openSystem()
            return
        }
        saveChangesPopup.doIfChangesSavedOrDiscarded(function () {
            if (action === "new")
                Arbelo.createNewSystem()
            else if (action === "newAndConnect")
                Arbelo.createNewSystemAndConnectToRuvidevi()
            else if (action === "restart") {
                mainWindow.closeAccepted = true
                Arbelo.restart()
            } else if (action === "quit") {
                mainWindow.closeAccepted = true
                mainWindow.quitAfterAnswer()
            } else if (action !== "")
                Arbelo.openFile(action, true, "")
        }, cancelled)
    }

    // The application's quit once the question is answered: every window is asked to close, this
    // one last. When another window refuses, this one stays open and asks again at its next close
    // (the flag goes once the quit has been tried).
    function quitAfterAnswer() {
        Qt.quit()
        Qt.callLater(function () { mainWindow.closeAccepted = false })
    }

    // A close of the window (the window manager's) is refused: the question comes once, then the
    // application quits, which asks every window, this one last. Only that quit's close goes
    // through; a window that refuses it keeps this one open (and the flag is set back).
    onClosing: function (close) {
        if (closeAccepted)
            return
        close.accepted = false
        askThen("quit")
    }

    // A file chosen in an open dialog, sent by the system or dropped.
    Connections {
        target: Arbelo
        function onOpenFileRequest(filePath, addToRecentFiles, additionalArgument) {
            saveChangesPopup.doIfChangesSavedOrDiscarded(function () {
                Arbelo.openFile(filePath, addToRecentFiles, additionalArgument)
            })
        }
    }

    // The menu entries' keys are the menu bar's; these work outside the menus.
    // The arrow keys move the current view by a step, unless a control or a text field has the
    // focus (it takes them).
    readonly property bool arrowsMoveView: activeFocusItem !== null && activeFocusItem.focusPolicy === undefined
                                           && activeFocusItem.cursorPosition === undefined
    Shortcut { sequence: "Left"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.left() }
    Shortcut { sequence: "Right"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.right() }
    Shortcut { sequence: "Up"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.up() }
    Shortcut { sequence: "Down"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.down() }
    // Instances waiting to be pasted are dropped.
    Shortcut {
        sequence: "Escape"
        // (An open popup keeps Escape for itself: two shortcuts of one key are ambiguous, and
        // neither would act.)
        enabled: SystemViewManager.canPasteInstances && !mainWindow.popupShown
        onActivated: SystemViewManager.clearPaste()
    }
    // Delete and Backspace delete the selection (a text field with the focus keeps them; not
    // while a popup is open: the document would change behind its question).
    Shortcut {
        sequences: [StandardKey.Delete, "Backspace"]
        enabled: !mainWindow.popupShown
        onActivated: SystemViewManager.deleteSelection()
    }

    // (The system views follow the theme chosen in the preferences by themselves.)
    readonly property bool darkTheme: UI.UISettings.theme !== ApplicationTheme.LIGHT
    // So do the window's controls, menus and dialogs (the popups take the window's palette): the
    // UI kit's dark greys in the dark theme, the controls' own light colours in the light one.
    // The texts are set per colour group: a disabled entry or control shows grey text, not white.
    palette.window: darkTheme ? UI.ArbeloTheme.grey7 : undefined
    palette.active.windowText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.inactive.windowText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.disabled.windowText: darkTheme ? UI.ArbeloTheme.grey5 : undefined
    palette.base: darkTheme ? UI.ArbeloTheme.grey8 : undefined
    palette.alternateBase: darkTheme ? UI.ArbeloTheme.grey8 : undefined
    palette.active.text: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.inactive.text: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.disabled.text: darkTheme ? UI.ArbeloTheme.grey5 : undefined
    palette.placeholderText: darkTheme ? UI.ArbeloTheme.grey4 : undefined
    palette.button: darkTheme ? UI.ArbeloTheme.grey6 : undefined
    palette.active.buttonText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.inactive.buttonText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.disabled.buttonText: darkTheme ? UI.ArbeloTheme.grey5 : undefined
    palette.brightText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.light: darkTheme ? UI.ArbeloTheme.grey6 : undefined
    palette.midlight: darkTheme ? UI.ArbeloTheme.grey5 : undefined
    palette.mid: darkTheme ? UI.ArbeloTheme.grey5 : undefined
    palette.dark: darkTheme ? UI.ArbeloTheme.grey4 : undefined
    palette.highlight: darkTheme ? UI.ArbeloTheme.ombcolorOrange1 : undefined
    palette.highlightedText: darkTheme ? UI.ArbeloTheme.white : undefined
    palette.link: darkTheme ? UI.ArbeloTheme.ombcolorOrange1 : undefined

    // Cut, copy and paste of instances. A text field with selected text keeps the copy shortcut
    // for its text.
    readonly property bool canCut: SystemViewManager.canCut
    readonly property bool canCopy: SystemViewManager.canCopy
                                    && !(activeFocusItem && activeFocusItem.selectedText !== undefined
                                         && activeFocusItem.selectedText !== "")
    readonly property bool canPaste: SystemViewManager.canPasteInstances || SystemViewManager.canPasteFromClipboard
    function paste() { SystemViewManager.paste(mainWindow) }
    readonly property bool popupShown: Overlay.overlay !== null && Overlay.overlay.children.length > 0

    menuBar: ArbeloMenuBar {
        id: arbeloMenuBar
        recentFiles: Arbelo.recentFiles
        canUndo: Framework.UndoRedo.canUndo
        canRedo: Framework.UndoRedo.canRedo
        canCut: mainWindow.canCut
        canCopy: mainWindow.canCopy
        canPaste: mainWindow.canPaste
        showLinks: SystemViewManager.showLinks

        onCreateNewSystem: mainWindow.askThen("new")
        // The open dialogs come first; the question once a file is chosen (none while one is asked).
        onOpenSystem: mainWindow.askThen("open")
        onOpenArbeloV3Platform: if (!saveChangesPopup.asking) Arbelo.openArbeloV3Platform()
        onOpenSysMLV2: if (!saveChangesPopup.asking) Arbelo.openSysMLV2()
        onOpenFile: function (filePath) { mainWindow.askThen(filePath) }
        onClearRecentFiles: Arbelo.clearRecentFiles()
        onSave: Arbelo.save()
        onSaveAs: Arbelo.saveAs()
        onImportSystem: Arbelo.importSystem()
        onImportAgentDefinition: Arbelo.importAgentDefinition()
        onImportSysMLV2: Arbelo.importSysMLV2()
        onExportCurrentSystemViewAsPDF: function (useDarkTheme) {
            Arbelo.exportCurrentSystemViewAsPDF(useDarkTheme ? SystemViewTheme.darkPalette : SystemViewTheme.lightPalette)
        }
        onExportCurrentSystemViewAsSVG: function (useDarkTheme) {
            Arbelo.exportCurrentSystemViewAsSVG(useDarkTheme ? SystemViewTheme.darkPalette : SystemViewTheme.lightPalette)
        }
        onTakeSnapshot: mainWindow.takeSnapshot()
        onCopySnapshotToClipboard: mainWindow.copySnapshotToClipboard()
        onConvertLogsToVandVScript: function (speed) { Arbelo.convertLogsToVandVScript(speed) }
        onExit: Qt.quit()
        onUndo: Framework.UndoRedo.undo()
        onRedo: Framework.UndoRedo.redo()
        onCut: SystemViewManager.cut()
        onCopy: SystemViewManager.copy()
        onPaste: mainWindow.paste()
        onPreferences: if (mainWindow.content) mainWindow.content.openPreferences()
        onZoomIn: if (mainWindow.workspaceView) mainWindow.workspaceView.workspace.zoomIn()
        onZoomOut: if (mainWindow.workspaceView) mainWindow.workspaceView.workspace.zoomOut()
        onFitAllInView: SystemViewManager.fitAllInView()
        onResetZoom: if (mainWindow.workspaceView) mainWindow.workspaceView.workspace.resetZoom()
        onSetShowLinks: function (value) { SystemViewManager.showLinks = value }
        onToggleFullscreen: mainWindow.toggleFullscreen()
        onSetDebugVisualizationMode: function (value) { Arbelo.debugVisualizationMode = value }
        onSetShowFrameRate: function (value) { Arbelo.showFrameRate = value }
        onBadAccessCrash: Arbelo.badAccess()
        onSimuleSleep: Arbelo.simuleSleep()
        onSimuleWake: Arbelo.simuleWake()
        // Both take effect at the next start: unsaved changes are asked about, then the editor
        // starts again.
        onClearSettings: {
            Arbelo.clearSettings()
            Arbelo.restartRequested()
        }
        onClearQMLCache: {
            Zk.ZkQmlUtils.clearCache()
            Arbelo.restartRequested()
        }
        onAboutApplication: if (mainWindow.content) mainWindow.content.openAboutApplicationPopup()
        onAboutThirdParties: if (mainWindow.content) mainWindow.content.openThirdpartiesPopup()
        onCheckForUpdates: ArbeloUpdater.checkForUpdates(true)
        onOnlineDocumentation: Qt.openUrlExternally(mainWindow.onlineDocumentationUrl)
    }

    // Help > "Online documentation..." opens this page in the browser.
    readonly property string onlineDocumentationUrl: "https://docs.ruvidevi.org/arbelo/"

    // The content (header, view, toolbar, popups), loaded once the window shows; null until then.
    readonly property Item content: contentLoader.status === Loader.Ready ? contentLoader.item : null
    // Where the header ends, from the window's top (the menu bar and the content's header):
    // secondary windows shown where nothing placed them go below it.
    readonly property int headerBottom: (menuBar ? menuBar.height : 0) + (content && content.header ? content.header.height : 0)
    readonly property var workspaceView: content ? content.workspaceView : null
    // Whether the content is shown, and whether the loading screen has gone.
    readonly property bool contentReady: contentLoader.status === Loader.Ready
    readonly property bool loadingScreenIsHidden: !loadingScreen.visible
    property bool started: false

    // The pointer over the window (the content's paste counter follows it).
    HoverHandler { id: windowMouseTracker }
    readonly property alias mouseTracker: windowMouseTracker

    function showMessage(message, informative, popupWidth) {
        if (content)
            content.showMessage(message, informative, popupWidth)
        else
            console.warn(message, informative)
    }

    // The content comes from the hot reloader's address (start-up sets it to the content file),
    // so that it can be loaded again while the editor runs.
    Loader {
        id: contentLoader
        objectName: "contentLoader"
        anchors.fill: parent
        asynchronous: !Zk.ZkQmlHotReloader.isRunning
        source: mainWindow.started ? Zk.ZkQmlHotReloader.url : ""
        focus: true
        // (Fading in, it already takes the input: a fade advances only with the frames drawn.)
        opacity: status === Loader.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        // Every change of readiness is told to the controller (it acts on the first one).
        readonly property bool ready: status === Loader.Ready
        onReadyChanged: {
            compiled = null
            Arbelo.applicationViewLoaded()
        }
        // The content's compiled files, held from the window's completion until it is made.
        property Component compiled: null
    }

    // A content that cannot be loaded leaves this on screen; the editor goes on.
    Text {
        objectName: "fatalQmlErrorText"
        anchors.fill: parent
        visible: contentLoader.status === Loader.Error
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: "#E10600"
        font.bold: true
        font.pixelSize: 72
        // (Laid out only when shown: its faces need fonts of other scripts.)
        text: !visible ? "" : "Well, this is awkward...\n\nThe application has encountered a fatal QML error and can not continue\n\n(\u0CA0\u256D\u256E\u0CA0)\n\u0669(\u0CA5\uFE4F\u0CA5)\u06F6\n\u0B67(\u21C0\u2038\u21BC\u2036)\u0B6D"
    }

    Main.LoadingScreen {
        id: loadingScreen
        anchors.fill: parent
        z: 100
        covering: contentLoader.status !== Loader.Ready && contentLoader.status !== Loader.Error
        hasUpdates: ArbeloUpdater.hasUpdates
        onUpdateRequested: restartForUpdatePopup.popup().open()
    }

    // The start of the window: 250 ms after it is complete the controller learns of it (a crashed
    // run's marker is read: the recovery question comes at once, over the loading screen) and the
    // content starts loading.
    function start() {
        Arbelo.mainWindow = mainWindow
        mainWindow.controllerFollowsLoadingScreen = true
        Arbelo.onApplicationStarted()
        if (Arbelo.crashReport)
            crashRecoveryPopup.popup().open()
        mainWindow.started = true
    }
    // (A report read again later, as the tests' starts do, is asked about too.)
    Connections {
        target: Arbelo
        function onCrashReportChanged() {
            if (Arbelo.crashReport)
                crashRecoveryPopup.popup().open()
        }
    }
    // (The window's own: the content is not made yet when it opens.)
    LazyPopup {
        id: crashRecoveryPopup
        visualParent: mainWindow.contentItem
        Popups.CrashRecoveryPopup {}
    }
    // The controller knows when the loading screen has gone (the busy veil waits for it).
    property bool controllerFollowsLoadingScreen: false
    Binding {
        target: Arbelo
        property: "loadingScreenIsHidden"
        value: mainWindow.loadingScreenIsHidden
        when: mainWindow.controllerFollowsLoadingScreen
        restoreMode: Binding.RestoreNone
    }

    // The theme's and the icon fonts, known before anything draws with them (the icons of the
    // toolbar and the header are drawn from these fonts).
    Component.onCompleted: {
        UI.ArbeloTheme.load()
        UI.ArbeloFont.load()
        UI.OmbarbeloFont.load()
        UI.OmbsystemFont.load()
        UI.OmbtoolsFont.load()
        Framework.ArbeloUtils.refreshFonts()
        // One look for every tooltip: the toolkit's shared and controls tooltips and the design
        // components' tooltips.
        const tooltipFont = Qt.font({ family: "Asap", pixelSize: 11, styleName: "Medium", weight: Font.Medium })
        for (const style of [Zk.ZkSharedTooltipStyle, Zk.ZkControlsTooltipStyle, ZkSketch.SketchSharedTooltipStyle]) {
            style.font = tooltipFont
            style.textColor = "white"
            style.color = UI.ArbeloTheme.grey7
        }
        // (The start, above.) Meanwhile the content's files are read and compiled on the engine's
        // loading thread, so that once the pause has ended the loader only makes the content.
        if (!Zk.ZkQmlHotReloader.isRunning)
            contentLoader.compiled = Qt.createComponent(Zk.ZkQmlHotReloader.url, Component.Asynchronous)
        startPause.start()
    }
    Timer {
        id: startPause
        interval: 250
        onTriggered: mainWindow.start()
    }
    Popups.SaveChangesPopup {
        id: saveChangesPopup
    }

    // The toolkit's overlay layer over the whole window, menus and popups included: the shared
    // tooltips of every item in the window open in it, inside the window. It takes no input.
    Zk.ZkLayer {
        objectName: "overlayLayer"
        parent: mainWindow.contentItem.parent
        anchors.fill: parent
        // (Above the popups' overlay.)
        z: 1000002
    }

    LazyPopup {
        id: restartForUpdatePopup
        visualParent: mainWindow.contentItem
        RestartForUpdate {
            anchors.centerIn: parent
        }
    }

    // Full screen and back to the visibility the window had before.
    property int visibilityBeforeFullscreen: Window.Windowed
    function toggleFullscreen() {
        if (visibility !== Window.FullScreen) {
            visibilityBeforeFullscreen = visibility
            visibility = Window.FullScreen
        } else {
            visibility = visibilityBeforeFullscreen
        }
    }

    // Snapshots of the window's content, larger by the preferences' factor (at most 16384 pixels a
    // side), saved in the snapshots folder or copied to the clipboard.
    function snapshotRatio() {
        var ratio = Math.max(1, ArbeloPreferences.screenshotMultiplicationFactor)
        var contentMax = Math.max(mainWindow.width, mainWindow.height)
        if (ratio * contentMax > 16384)
            ratio = Math.max(1, Math.floor(16384 / contentMax))
        return ratio
    }
    function snapshotSize(ratio) {
        return Qt.size(Math.min(16384, mainWindow.width * ratio), Math.min(16384, mainWindow.height * ratio))
    }
    function takeSnapshot() {
        var ratio = snapshotRatio()
        snapshotBackground.visible = true
        Zk.ZkSnapshotHelper.saveWindowOfItem(snapshotBackground, snapshotSize(ratio), Qt.application.name,
                                             "-yyyy-MM-dd--hh-mm-ss-zzz" + (ratio > 1 ? "'.@" + ratio + "x'" : ""))
    }
    function copySnapshotToClipboard() {
        snapshotBackground.visible = true
        Zk.ZkSnapshotHelper.copyWindowOfItemToClipboard(snapshotBackground, snapshotSize(snapshotRatio()))
    }
    Connections {
        target: Zk.ZkSnapshotHelper
        function onSaveItemSucceeded() { mainWindow.snapshotDone(false, true) }
        function onSaveItemFailed() { mainWindow.snapshotDone(false, false) }
        function onCopyToClipboardSucceeded() { mainWindow.snapshotDone(true, true) }
        function onCopyToClipboardFailed() { mainWindow.snapshotDone(true, false) }
    }
    // A snapshot taken flashes the window white; a failed one shows nothing. Either is counted.
    function snapshotDone(toClipboard, succeeded) {
        snapshotBackground.visible = false
        if (succeeded)
            snapshotFlash.restart()
        Framework.Analytics.trackEvent(Framework.Analytics.generalCategory,
                                       toClipboard ? "Copy snasphot to clipboard" : "Take snasphot")
    }
    Binding { target: Zk.ZkSnapshotHelper; property: "directory"; value: Arbelo.snapshotsDirectory }
    Rectangle {
        id: snapshotBackground
        parent: mainWindow.contentItem
        anchors.fill: parent
        z: -1
        visible: false
        color: mainWindow.color
    }
    Rectangle {
        id: snapshotFlashRectangle
        objectName: "snapshotFlash"
        // Over the whole window, menus and header too (below the popups' overlay).
        parent: mainWindow.contentItem.parent
        anchors.fill: parent
        z: 1000
        color: "white"
        opacity: 0
        SequentialAnimation on opacity {
            id: snapshotFlash
            running: false
            NumberAnimation { to: 0.3; duration: 75; easing.type: Easing.InOutQuad }
            NumberAnimation { to: 0; duration: 75; easing.type: Easing.InOutQuad }
        }
    }

    // A restart asked for (the Debug menu, the preferences' RESTART): unsaved changes are asked
    // about, then the editor starts again.
    Connections {
        target: Arbelo
        function onRestartRequested() { mainWindow.askThen("restart") }
    }

    Connections {
        target: ArbeloUpdater
        function onCheckForUpdatesFinished(hasUpdate) {
            if (hasUpdate)
                restartForUpdatePopup.popup().open()
            else
                mainWindow.showMessage(qsTr("No updates found.\nYou are running the latest version %1.").arg(Qt.application.version), "", 400)
        }
        function onOpenUpdateAvailablePopup() { restartForUpdatePopup.popup().open() }
    }
}
