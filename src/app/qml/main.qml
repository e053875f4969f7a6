import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbeloApp 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI 1.0 as UIKit
import RuvideviArbelo 1.0 as Framework
import ZkQuick 1.0 as Zk

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    width: 1024
    height: 700
    minimumWidth: 640
    minimumHeight: 400
    visible: true
    title: Arbelo.windowTitle
    // The system views' window colour (dark or light, as the preferences choose).
    color: SystemViewTheme.backgroundColor

    // What to do once the unsaved changes are saved or dropped: "new", "open", "openPlatform",
    // "openSysML", "newAndConnect",
    // "restart", "quit", or an absolute path of a recent file.
    property string pendingAction: ""
    property bool closeAccepted: false

    function runAction(action) {
        if (action === "new")
            Arbelo.newSystem()
        else if (action === "open")
            Arbelo.openWithDialog()
        else if (action === "newAndConnect") {
            Arbelo.newSystem()
            Framework.NetworkConfiguration.connectToRuvidevi()
        } else if (action === "openPlatform")
            Arbelo.openPlatformWithDialog()
        else if (action === "openSysML")
            Arbelo.openSysMLV2WithDialog()
        else if (action === "restart") {
            closeAccepted = true
            Arbelo.restart()
        } else if (action === "quit") {
            closeAccepted = true
            mainWindow.close()
        } else if (action !== "")
            Arbelo.openSystem(action)
    }

    function askThen(action) {
        if (Arbelo.hasChanges) {
            pendingAction = action
            saveChangesPopup.open()
        } else {
            runAction(action)
        }
    }

    onClosing: function (close) {
        if (!closeAccepted && Arbelo.hasChanges) {
            close.accepted = false
            askThen("quit")
        }
    }

    Shortcut { sequence: StandardKey.New; onActivated: mainWindow.askThen("new") }
    Shortcut { sequence: StandardKey.Open; onActivated: mainWindow.askThen("open") }
    Shortcut { sequence: StandardKey.Save; onActivated: Arbelo.saveOrAsk() }
    Shortcut { sequence: "Ctrl+Shift+S"; onActivated: Arbelo.saveAsWithDialog() }
    Shortcut { sequences: [StandardKey.AddTab]; onActivated: mainWindow.takeSnapshot() }
    Shortcut { sequences: [StandardKey.ZoomIn]; onActivated: workspaceView.workspace.zoomIn() }
    Shortcut { sequences: [StandardKey.ZoomOut]; onActivated: workspaceView.workspace.zoomOut() }
    Shortcut { sequences: [StandardKey.Find]; onActivated: mainWindow.toggleFullscreen() }
    Shortcut { sequences: [StandardKey.Undo]; enabled: Framework.UndoRedo.canUndo; onActivated: Framework.UndoRedo.undo() }
    Shortcut { sequences: [StandardKey.Redo]; enabled: Framework.UndoRedo.canRedo; onActivated: Framework.UndoRedo.redo() }
    Shortcut { sequence: StandardKey.Quit; onActivated: mainWindow.close() }
    Shortcut { sequences: [StandardKey.Cut]; enabled: mainWindow.canCut; onActivated: SystemViewManager.cut() }
    Shortcut { sequences: [StandardKey.Copy]; enabled: mainWindow.canCopy; onActivated: SystemViewManager.copy() }
    Shortcut { sequences: [StandardKey.Paste]; enabled: mainWindow.canPaste; onActivated: mainWindow.paste() }
    // The arrow keys move the current view by a step, unless a control or a text field has the
    // focus (it takes them).
    readonly property bool arrowsMoveView: activeFocusItem !== null && activeFocusItem.focusPolicy === undefined
                                           && activeFocusItem.cursorPosition === undefined && !popupShown
    Shortcut { sequence: "Left"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.left() }
    Shortcut { sequence: "Right"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.right() }
    Shortcut { sequence: "Up"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.up() }
    Shortcut { sequence: "Down"; enabled: mainWindow.arrowsMoveView; onActivated: SystemViewManager.down() }
    // Instances waiting to be pasted are dropped.
    Shortcut {
        sequence: "Escape"
        // (An open popup keeps Escape for itself.)
        enabled: SystemViewManager.canPasteInstances && !mainWindow.popupShown
        onActivated: SystemViewManager.clearPaste()
    }

    // The system views follow the theme chosen in the preferences (at once).
    Binding {
        target: SystemViewTheme
        property: "useDarkTheme"
        value: ArbeloPreferences.theme !== 1 // ApplicationTheme's LIGHT
    }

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
        sysMLV2Available: Framework.SysMLV2.hasExecutable
        canDeleteSystemView: Arbelo.systemViewNames.length > 1
        extensions: Framework.PluginManager.extensionPlugins

        onCreateNewSystem: mainWindow.askThen("new")
        onOpenSystem: mainWindow.askThen("open")
        onOpenArbeloV3Platform: mainWindow.askThen("openPlatform")
        onOpenSysMLV2: mainWindow.askThen("openSysML")
        onOpenFile: function (filePath) { mainWindow.askThen(filePath) }
        onClearRecentFiles: Arbelo.clearRecentFiles()
        onSave: Arbelo.saveOrAsk()
        onSaveAs: Arbelo.saveAsWithDialog()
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
        onExit: mainWindow.close()
        onUndo: Framework.UndoRedo.undo()
        onRedo: Framework.UndoRedo.redo()
        onCut: SystemViewManager.cut()
        onCopy: SystemViewManager.copy()
        onPaste: mainWindow.paste()
        onPreferences: preferencesPopup.open()
        onZoomIn: workspaceView.workspace.zoomIn()
        onZoomOut: workspaceView.workspace.zoomOut()
        onFitAllInView: workspaceView.workspace.fit()
        onResetZoom: workspaceView.workspace.resetZoom()
        onSetShowLinks: function (value) { SystemViewManager.showLinks = value }
        onToggleFullscreen: mainWindow.toggleFullscreen()
        onCreateSystemView: Arbelo.createSystemView()
        // The current view (the only view is not deleted).
        onDuplicateSystemView: SystemViewManager.duplicateSystemView(SystemViewManager.currentSystemView)
        onDeleteSystemView: SystemViewManager.deleteSystemView(SystemViewManager.currentSystemView)
        onStartAllAgents: SystemViewManager.startAllAgents()
        onStopAllAgents: SystemViewManager.stopAllAgents()
        onAgentsMenuAboutToShow: runningAgents = Arbelo.runningAgents()
        onOpenAgentLog: function (agentUuid) { Arbelo.openAgentLog(agentUuid) }
        // The primary window (or a new one): the library's has the left panel with its views
        // and the classes tree; a secondary one would show only a centre.
        onOpenExtension: function (uuid) { Framework.PluginManager.openPrimaryExtension(uuid) }
        onAboutApplication: aboutPopup.open()
        onAboutThirdParties: acknowledgmentsPopup.open()
        onCheckForUpdates: ArbeloUpdater.checkForUpdates(true)
        onOnlineDocumentation: {
            const url = ApplicationUtils.onlineDocumentationUrl()
            if (url.toString() !== "")
                Qt.openUrlExternally(url)
        }
    }

    // The header's text buttons: white text on the bar, a lighter field while hovered or pressed.
    component HeaderButton: ToolButton {
        id: headerButton
        property color restColor: "transparent"
        property int pixelSize: 14
        contentItem: Text {
            text: headerButton.text
            font.family: "Asap"
            font.pixelSize: headerButton.pixelSize
            font.bold: true
            color: headerButton.enabled ? "white" : "#787d86"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitWidth: 48
            implicitHeight: 32
            radius: 3
            color: headerButton.down ? "#212431" : headerButton.hovered ? "#4e5156" : headerButton.restColor
        }
    }

    header: ToolBar {
        id: headerBar
        objectName: "header"
        implicitHeight: 46
        background: Rectangle {
            color: "#2e3037"
            // The shadow under the bar.
            Rectangle {
                anchors.top: parent.bottom
                width: parent.width
                height: 8
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.5) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            HeaderButton { text: qsTr("New"); onClicked: mainWindow.askThen("new") }
            HeaderButton { text: qsTr("Open"); onClicked: mainWindow.askThen("open") }
            HeaderButton { text: qsTr("Save"); onClicked: Arbelo.saveOrAsk() }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "documentNameLabel"
                text: Arbelo.documentName
                // White while the editor is on the network.
                color: Framework.NetworkConfiguration.isConnected ? "white" : "#c7c7c8"
                Behavior on color { ColorAnimation { duration: 250 } }
                font.family: "Asap Condensed"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                Layout.maximumWidth: headerBar.width * 0.3
                ToolTip.visible: titleHover.hovered && Arbelo.currentSystemFilePath !== ""
                ToolTip.delay: 300
                ToolTip.text: Arbelo.currentSystemFilePath
                HoverHandler { id: titleHover }
            }
            Label {
                objectName: "editedLabel"
                visible: Arbelo.hasChanges
                text: "-Edited"
                color: "#f39200"
                font.family: "JetBrains Mono"
                font.pixelSize: 14
                font.italic: true
            }
            Item { Layout.fillWidth: true }
            // The requirements server: its sign-in and import popup, right-aligned under the button.
            HeaderButton {
                id: visureButton
                objectName: "visureButton"
                text: qsTr("Visure")
                property var popup: null
                onClicked: {
                    if (!popup) {
                        var component = Qt.createComponent("qrc:/qml/Visure/VisurePopup.qml")
                        if (component.status !== Component.Ready) {
                            console.warn("The requirements server's popup is not available:", component.errorString())
                            return
                        }
                        popup = component.createObject(visureButton)
                        popup.anchors.centerIn = undefined
                        popup.x = Qt.binding(function () { return visureButton.width - popup.width })
                        popup.y = Qt.binding(function () { return visureButton.height + 2 })
                    }
                    popup.open()
                }
            }
            Button {
                objectName: "updateButton"
                visible: ArbeloUpdater.hasUpdates
                text: qsTr("Update available")
                onClicked: ArbeloUpdater.openUpdateAvailablePopup()
            }
            // Other editors on the network: their number, and whether this one leads them.
            Rectangle {
                objectName: "editorsIndicator"
                readonly property int editors: Framework.RuvideviInterface.arbelosPeerId.length + 1
                readonly property bool leader: Arbelo.electionResult === 2 // ElectionResult's WON
                visible: Framework.NetworkConfiguration.isConnected && editors >= 2
                Layout.preferredWidth: 26
                Layout.preferredHeight: 20
                radius: 10
                color: "#373940"
                Text {
                    anchors.centerIn: parent
                    text: parent.editors
                    color: "white"
                    font.family: "Asap"
                    font.pixelSize: 12
                    font.bold: true
                }
                HoverHandler { id: editorsHover }
                ToolTip.visible: editorsHover.hovered
                ToolTip.delay: 250
                ToolTip.text: leader ? qsTr("%1 arbelos detected\nWe are leader").arg(editors)
                                     : qsTr("%1 arbelos detected").arg(editors)
                TapHandler {
                    acceptedModifiers: Qt.ControlModifier | Qt.ShiftModifier
                    onDoubleTapped: if (Arbelo.electionResult === 3) Arbelo.forceLeaderElection() // LOST
                }
            }
            Text {
                objectName: "electionWarning"
                visible: Framework.NetworkConfiguration.isConnected && Arbelo.electionResult === 1 // NO_ANSWER
                         && Framework.RuvideviInterface.arbelosPeerId.length > 0
                text: "\u26A0"
                color: "#f7b942"
                font.pixelSize: 17
                HoverHandler { id: electionHover }
                ToolTip.visible: electionHover.hovered
                ToolTip.delay: 250
                ToolTip.text: qsTr("Bad status, please reconnect.")
            }
            ConnectionArea {
                id: connectionArea
                Layout.preferredWidth: implicitWidth
                Layout.fillHeight: true
                onConnectToggleFlicked: mainWindow.connectionChanged()
            }
        }
    }

    // The user flipped the connection switch: off disconnects; on connects at once with an empty
    // view, else asks whether to connect this system or a new one.
    function connectionChanged() {
        workspaceView.forceActiveFocus()
        if (Framework.NetworkConfiguration.isConnected) {
            Framework.NetworkConfiguration.disconnectFromRuvidevi()
        } else if (Arbelo.currentViewHasInstances()) {
            connectWithCurrentSystemPopup.open()
        } else {
            Framework.NetworkConfiguration.connectToRuvidevi()
        }
        connectionArea.configOpened = false
    }

    // The network devices are watched while disconnected (every 5 s, every second while the
    // panel is open): a chosen device that is gone is forgotten and the panel opens.
    Timer {
        objectName: "networkDeviceWatch"
        interval: connectionArea.configOpened ? 1000 : 5000
        repeat: true
        running: !Framework.NetworkConfiguration.isConnected
        onTriggered: mainWindow.checkNetworkDevice()
    }
    // (A device the list never held, such as the loopback device named on the command line, is
    // kept.)
    function checkNetworkDevice() {
        const before = Framework.NetworkConfiguration.availableNetworkDevices
        Framework.NetworkConfiguration.updateAvailableNetworkDevices()
        const device = Framework.NetworkConfiguration.currentNetworkDevice
        if (device !== "" && before.indexOf(device) >= 0
                && Framework.NetworkConfiguration.availableNetworkDevices.indexOf(device) < 0) {
            Framework.NetworkConfiguration.currentNetworkDevice = ""
            connectionArea.configOpened = true
        }
    }
    Connections {
        target: connectionArea
        function onConfigOpenedChanged() {
            if (connectionArea.configOpened)
                Framework.NetworkConfiguration.updateAvailableNetworkDevices()
        }
    }
    Connections {
        target: Framework.NetworkConfiguration
        function onOpenNetworkConfiguration() {
            if (connectionArea.configOpened)
                Framework.NetworkConfiguration.updateAvailableNetworkDevices()
            connectionArea.configOpened = true
        }
        function onOmbConnectionFailed() {
            connectionArea.switchOffConnection()
            connectionFailedPopup.open()
        }
    }
    Connections {
        target: Framework.RuvideviInterface
        function onOmbExternalStopReceived() { externalStopPopup.open() }
    }

    // Slides down from behind the header, right-aligned under it.
    NetworkConfigurationPanel {
        id: networkConfigurationPanel
        parent: mainWindow.contentItem
        z: 100
        anchors.right: parent.right
        y: connectionArea.configOpened ? 0 : -height
        visible: y + height > 0
        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            TabBar {
                id: viewTabs
                objectName: "systemViewTabs"
                Layout.fillWidth: true
                background: Rectangle { color: "#2e3037" }
                currentIndex: Math.max(0, Arbelo.systemViewNames.indexOf(Arbelo.currentSystemViewName))
                Repeater {
                    model: Arbelo.systemViewNames
                    // A click selects the view; a double click renames it.
                    delegate: TabButton {
                        id: viewTab
                        required property string modelData
                        objectName: "viewTab_" + modelData
                        text: modelData
                        width: Math.max(120, implicitWidth)
                        onClicked: Arbelo.selectSystemView(modelData)
                        onDoubleClicked: renameField.start()
                        TextField {
                            id: renameField
                            objectName: "viewNameField"
                            anchors.fill: parent
                            z: 2
                            visible: false
                            readonly property string name: text.trim()
                            readonly property string error: name === "" ? qsTr("Name is mandatory")
                                                            : name !== viewTab.modelData && SystemViewManager.isSystemViewNameAlreadyUsed(name)
                                                              ? qsTr("This name is already used") : ""
                            function start() {
                                text = viewTab.modelData
                                visible = true
                                forceActiveFocus()
                                selectAll()
                            }
                            function finish(apply) {
                                if (!visible)
                                    return
                                visible = false
                                if (apply && error === "" && name !== viewTab.modelData)
                                    SystemViewManager.updateSystemViewName(Arbelo.systemViewNamed(viewTab.modelData), name)
                            }
                            onAccepted: finish(true)
                            onActiveFocusChanged: if (!activeFocus) finish(true)
                            Keys.onEscapePressed: finish(false)
                            ToolTip.visible: visible && error !== ""
                            ToolTip.text: error
                        }
                    }
                }
            }
            HeaderButton {
                objectName: "newSystemViewButton"
                text: "+"
                pixelSize: 22
                onClicked: Arbelo.createSystemView()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // The library: agent classes and tools, dragged onto the view as new instances.
            Rectangle {
                objectName: "libraryPanel"
                Layout.preferredWidth: 180
                Layout.fillHeight: true
                color: "#24252e"
                ListView {
                    id: libraryList
                    anchors.fill: parent
                    anchors.margins: 6
                    clip: true
                    spacing: 2
                    model: Arbelo.libraryEntries()
                    header: Column {
                        width: ListView.view.width
                        bottomPadding: 6
                        spacing: 6
                        // A new instance of a library class, or of a class made for it.
                        HeaderButton {
                            objectName: "newClassInstanceButton"
                            restColor: "#373940"
                            width: parent.width
                            text: qsTr("New class instance")
                            onClicked: createInstancePopup.openWithArgs(NaN, NaN)
                        }
                        Label {
                            text: qsTr("Library")
                            color: "#9a9ca5"
                            font.pixelSize: 12
                        }
                    }
                    delegate: Rectangle {
                        id: entry
                        required property var modelData
                        objectName: "library_" + modelData.name.replace(/\//g, "_")
                        width: ListView.view.width
                        height: 28
                        radius: 3
                        color: entryHover.hovered ? "#3a3c46" : "transparent"
                        ToolTip.visible: entryHover.hovered && modelData.warning !== ""
                        ToolTip.text: modelData.warning
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 8
                            text: (entry.modelData.isTool ? "\u25C7 " : "\u25A0 ") + entry.modelData.name
                            color: entry.modelData.warning !== "" ? "#9a9ca5" : "white"
                        }
                        HoverHandler { id: entryHover }
                        DragHandler { id: entryDrag; target: null }
                        Framework.DragNDropItem {
                            anchors.fill: parent
                            active: entryDrag.active
                            mimeData: Arbelo.libraryEntryMimeData(entry.modelData.uuid)
                            imageFromItem: entry
                        }
                    }
                }
            }

            // The current system view in its workspace.
            ZoomableSystemView {
                id: workspaceView
                objectName: "workspace"
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                systemView: SystemViewManager.currentSystemView
            }
        }
    }

    // Instances waiting to be pasted: their number beside the pointer while it is over the window.
    HoverHandler { id: mouseTracker }
    UIKit.GhostDragCounter {
        objectName: "pasteFeedback"
        x: mouseTracker.point.position.x + 3
        y: mouseTracker.point.position.y + 5
        z: 50
        visible: mouseTracker.hovered && SystemViewManager.canPasteInstances
        counter: SystemViewManager.numberOfInstancesToPaste
    }

    // Files dropped from outside: documents open (after the save-changes question), other files go
    // to the plug-ins. Drags of the editor's own items pass to the workspace below.
    DropArea {
        objectName: "fileDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: function (drag) { drag.accepted = Arbelo.canHandleDroppedUrls(drag.urls) }
        onDropped: function (drop) {
            if (!Arbelo.canHandleDroppedUrls(drop.urls))
                return
            var point = mapToItem(null, drop.x, drop.y)
            Arbelo.handleDroppedUrls(drop.urls, point.x, point.y)
            drop.acceptProposedAction()
        }
    }

    Dialog {
        id: saveChangesPopup
        objectName: "saveChangesPopup"
        width: 480
        anchors.centerIn: parent
        modal: true
        title: qsTr("Save changes?")
        contentItem: Label {
            text: qsTr("Do you want to save the changes made to %1?").arg(Arbelo.documentName)
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "saveChangesSave"
                text: qsTr("Save")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                objectName: "saveChangesDiscard"
                text: qsTr("Don't save")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
            }
            Button {
                objectName: "saveChangesCancel"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            onClicked: function (button) {
                var action = mainWindow.pendingAction
                mainWindow.pendingAction = ""
                saveChangesPopup.close()
                if (button.objectName === "saveChangesSave") {
                    if (Arbelo.saveOrAsk())
                        mainWindow.runAction(action)
                } else if (button.objectName === "saveChangesDiscard") {
                    mainWindow.runAction(action)
                }
            }
        }
    }

    // A crashed run left its marker: recover its system (with its unsaved changes) or not.
    Dialog {
        id: crashRecoveryPopup
        objectName: "crashRecoveryPopup"
        width: 440
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        contentItem: Label {
            objectName: "crashRecoveryText"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("\u{1F4A3} Previous run crashed \u{1F4A3}\n\nWould you like to try to recover the system you were working on ?")
        }
        footer: DialogButtonBox {
            Button {
                objectName: "crashRecoveryNo"
                text: qsTr("NO")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "crashRecoveryYes"
                text: qsTr("YES")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: Arbelo.crashReportAccepted()
        onRejected: Arbelo.crashReportRejected()
    }

    // Turning the connection on while the view holds instances.
    Dialog {
        id: connectWithCurrentSystemPopup
        objectName: "connectWithCurrentSystemPopup"
        width: 500
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("\nConnection may modify your system.\nDo you want to connect this one or use a new one?")
        }
        footer: DialogButtonBox {
            Button {
                objectName: "connectCancel"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "connectNewSystem"
                text: qsTr("USE A NEW SYSTEM")
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                onClicked: {
                    connectWithCurrentSystemPopup.answered = true
                    connectWithCurrentSystemPopup.close()
                    mainWindow.askThen("newAndConnect")
                }
            }
            Button {
                id: connectThisSystemButton
                objectName: "connectThisSystem"
                text: qsTr("CONNECT THIS SYSTEM")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        property bool answered: false
        onAboutToShow: answered = false
        onOpened: connectThisSystemButton.forceActiveFocus()
        onAccepted: {
            answered = true
            Framework.NetworkConfiguration.connectToRuvidevi()
        }
        // Cancel, Escape: the switch goes back off.
        onClosed: if (!answered) connectionArea.switchOffConnection()
    }

    Dialog {
        id: connectionFailedPopup
        objectName: "connectionFailedPopup"
        width: 400
        height: 200
        anchors.centerIn: parent
        modal: true
        standardButtons: Dialog.Ok
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: qsTr("Connection to the system failed.\n\nPlease check your network configuration.")
        }
        onAccepted: connectionArea.configOpened = true
    }

    Dialog {
        id: externalStopPopup
        objectName: "externalStopPopup"
        width: 400
        height: 200
        anchors.centerIn: parent
        modal: true
        standardButtons: Dialog.Ok
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: qsTr("The application received a STOP request from another agent.\n\nIt will now disconnect from the current platform.")
        }
    }

    // A user folder could not be made.
    Dialog {
        id: subdirectoriesErrorPopup
        objectName: "subdirectoriesErrorPopup"
        width: 500
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        standardButtons: Dialog.Ok
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Cannot complete initialization in\n%1\n\n Please get writing rights for this directory\nand restart the application.").arg(Arbelo.subdirectoriesPath)
        }
    }

    // A document operation is under way: a dark veil with the turning logo, fading in slowly
    // enough that short operations never show it. It takes the wheel and the clicks meanwhile.
    Rectangle {
        id: busyFeedback
        objectName: "busyFeedback"
        // Over the whole window, menus and header too (below the popups).
        parent: mainWindow.contentItem.parent
        anchors.fill: parent
        z: 999
        visible: Arbelo.isBusy
        color: Qt.rgba(0x1c / 255, 0x1d / 255, 0x26 / 255, 0.8)
        opacity: 0
        onVisibleChanged: {
            if (visible)
                busyFadeIn.restart()
            else {
                busyFadeIn.stop()
                opacity = 0
            }
        }
        NumberAnimation {
            id: busyFadeIn
            target: busyFeedback
            property: "opacity"
            from: 0
            to: 1
            duration: 600
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [1, -0.52, 0.64, 0.95, 1, 1]
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: function (wheel) { wheel.accepted = true }
        }
        Text {
            anchors.centerIn: parent
            text: "\u25CC"
            color: "#f39200"
            font.pixelSize: 96
            RotationAnimation on rotation {
                running: busyFeedback.visible
                from: 0
                to: 360
                duration: 1900
                loops: Animation.Infinite
            }
        }
    }

    Dialog {
        id: aboutPopup
        objectName: "aboutPopup"
        width: 400
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        standardButtons: Dialog.Ok
        contentItem: ColumnLayout {
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Qt.application.name + "\n"
                      + qsTr("Version %1").arg(Qt.application.version) + "\n"
                      + qsTr("Built on %1").arg(Qt.formatDateTime(ApplicationUtils.buildDateTime, "yyyy-MM-dd hh:mm:ss")) + "\n"
                      + qsTr("Based on Ruvidevi %1 (protocol v%2)").arg(ApplicationUtils.ruvideviVersion).arg(ApplicationUtils.ruvideviProtocol)
            }
            Button {
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: qsTr("Acknowledgements")
                onClicked: {
                    aboutPopup.close()
                    acknowledgmentsPopup.open()
                }
            }
        }
    }

    CreateInstancePopup {
        id: createInstancePopup
    }

    AcknowledgmentsPopup {
        id: acknowledgmentsPopup
        anchors.centerIn: parent
    }

    PreferencesPopup {
        id: preferencesPopup
        anchors.centerIn: parent
        onRestart: mainWindow.restartRequested()
    }

    RestartForUpdate {
        id: restartForUpdatePopup
        anchors.centerIn: parent
    }

    Dialog {
        id: messagePopup
        objectName: "messagePopup"
        anchors.centerIn: parent
        modal: true
        standardButtons: Dialog.Ok
        width: 600
        property alias text: messageLabel.text
        property alias informativeText: informativeLabel.text
        contentItem: ColumnLayout {
            Label { id: messageLabel; objectName: "messageText"; Layout.fillWidth: true; wrapMode: Text.Wrap }
            Label { id: informativeLabel; Layout.fillWidth: true; wrapMode: Text.Wrap; visible: text !== ""; opacity: 0.8 }
        }
        function show(message, informative, popupWidth) {
            close()
            text = message
            informativeText = informative
            width = popupWidth
            open()
        }
    }

    Dialog {
        id: errorPopup
        objectName: "errorPopup"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Error")
        standardButtons: Dialog.Ok
        width: 480
        property alias text: errorLabel.text
        contentItem: Label { id: errorLabel; objectName: "errorText"; wrapMode: Text.Wrap }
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
    // side), saved in the snapshots folder or copied to the clipboard; a white flash says it is done.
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
    function snapshotDone(toClipboard, succeeded) {
        snapshotBackground.visible = false
        if (succeeded) {
            snapshotFlash.restart()
            Arbelo.snapshotTaken(toClipboard)
        }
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

    // The preferences' RESTART: unsaved changes are asked about, then the editor starts again.
    signal restartRequested()
    onRestartRequested: askThen("restart")

    Component.onCompleted: {
        if (Arbelo.crashReport)
            crashRecoveryPopup.open()
        if (!Arbelo.subdirectoriesCreationSucceeded)
            subdirectoriesErrorPopup.open()
    }

    // Agents of the document that this machine does not start (a program outside the agents
    // folder, a missing program).
    Connections {
        target: SystemViewManager
        function onAgentStartRefused(message) { messagePopup.show(message, "", 600) }
    }

    Connections {
        target: Arbelo
        function onCrashReportChanged() {
            if (Arbelo.crashReport)
                crashRecoveryPopup.open()
        }
        function onErrorOccurred(message) {
            errorPopup.text = message
            errorPopup.open()
        }
        function onOpenFileRequest(filePath) { mainWindow.askThen(filePath) }
        function onOpenFileErrorPopup(title, error) {
            messagePopup.show(title, error, 600)
        }
        function onOpenDetailedFileErrorPopup(filePath, error, details, addCheckFileAdvice) {
            messagePopup.show(filePath + "\n" + error,
                              details + (addCheckFileAdvice ? "\n\n" + qsTr("Please check the file's content.") : ""), 600)
        }
        function onSaveFileError(filePath, error) {
            errorPopup.text = qsTr("The file %1 could not be saved: %2").arg(filePath).arg(error)
            errorPopup.open()
        }
        function onConvertLogsToVandVScriptSucceeded(filePath) {
            messagePopup.show(qsTr("Logs file '%1' succesfully converted to V&V script").arg(filePath), "", 600)
        }
        function onConvertLogsToVandVScriptFailed(filePath, error) {
            messagePopup.show(qsTr("Failed to convert logs file '%1'").arg(filePath), error, 600)
        }
    }

    Connections {
        target: ArbeloUpdater
        function onCheckForUpdatesFinished(hasUpdate) {
            if (hasUpdate)
                restartForUpdatePopup.open()
            else
                messagePopup.show(qsTr("No updates found.\nYou are running the latest version %1.").arg(Qt.application.version), "", 400)
        }
        function onOpenUpdateAvailablePopup() { restartForUpdatePopup.open() }
    }
}
