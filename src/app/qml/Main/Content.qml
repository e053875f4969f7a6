import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import RuvideviArbelo 1.0 as Framework
import RuvideviArbelo.UI 1.0 as UI
import ".."
import "." as Main
import "../Popups" as Popups

// The content of the main window, loaded once the window shows: the header (the document, its
// views, the network connection), the body with the system view, the toolbar and the
// sub-header's buttons, and the popups of the document. The window (main.qml, `mainWindow`,
// whose context it is loaded in) keeps the menus, the save-changes question and the snapshots.
Item {
    id: content
    objectName: "content"

    readonly property alias workspaceView: workspaceView
    readonly property alias header: headerBar

    // --- Operations for the window and its menus ---
    // (The window's popups open in front: another window may cover it.)
    function openAboutApplicationPopup() { aboutPopup.popup().open() }
    function openThirdpartiesPopup() { acknowledgmentsPopup.popup().open() }
    // The preferences bring the main window in front first.
    function openPreferences() {
        Arbelo.raiseMainWindow()
        preferencesPopup.popup().open()
    }
    function showMessage(message, informative, popupWidth) { messagePopup.popup().show(message, informative, popupWidth) }
    // A one-shot timer calling callback after the delay (null when callback is no function).
    function singleShotTimer(delayInMilliseconds, callback) {
        if (typeof callback !== "function")
            return null
        const timer = singleShotTimerComponent.createObject(content, { interval: Math.max(0, delayInMilliseconds) })
        timer.triggered.connect(function () {
            callback()
            timer.destroy()
        })
        timer.start()
        return timer
    }
    function clearSingleShotTimer(timer) {
        if (!timer)
            return
        timer.stop()
        timer.destroy()
    }
    Component {
        id: singleShotTimerComponent
        Timer { repeat: false }
    }

    Main.Header {
        id: headerBar
        z: 10
        anchors.left: parent.left
        anchors.right: parent.right
        onConnectionChanged: content.connectionChanged()
    }

    function _currentViewHasInstances() {
        const document = SystemDocumentHandler.document
        const view = document ? document.currentSystemView : null
        return view !== null && view.rootInstance !== null && view.rootInstance.instances.count > 0
    }
    // The user flipped the connection switch: off disconnects; on connects at once with an empty
    // view, else asks whether to connect this system or a new one.
    function connectionChanged() {
        workspaceView.forceActiveFocus()
        if (Framework.NetworkConfiguration.isConnected) {
            Framework.NetworkConfiguration.disconnectFromRuvidevi()
        } else if (content._currentViewHasInstances()) {
            // (In front of the extension windows, which would hide the question.)
            Arbelo.raiseMainWindow()
            connectWithCurrentSystemPopup.popup().open()
        } else {
            Framework.NetworkConfiguration.connectToRuvidevi()
        }
        headerBar.closeRuvideviConfiguration()
    }

    // The network devices are watched while disconnected (every 5 s, every second while the
    // panel is open): a chosen device that is gone is forgotten and the panel opens.
    Timer {
        objectName: "networkDeviceWatch"
        interval: headerBar.configOpened ? 1000 : 5000
        repeat: true
        running: !Framework.NetworkConfiguration.isConnected
        onTriggered: content.checkNetworkDevice()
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
            headerBar.configOpened = true
        }
    }
    Connections {
        target: headerBar
        function onConfigOpenedChanged() {
            if (headerBar.configOpened)
                Framework.NetworkConfiguration.updateAvailableNetworkDevices()
        }
    }
    Connections {
        target: Framework.NetworkConfiguration
        function onOpenNetworkConfiguration() {
            if (headerBar.configOpened)
                Framework.NetworkConfiguration.updateAvailableNetworkDevices()
            headerBar.configOpened = true
        }
        function onOmbConnectionFailed() {
            headerBar.switchOffConnection()
            connectionFailedPopup.popup().open()
        }
    }

    // A document just opened is shown whole: fitted once it has drawn a frame.
    Connections {
        target: Arbelo
        function onSystemDocumentOpened() { fitAfterOpening.restart() }
    }
    Timer {
        id: fitAfterOpening
        interval: 100
        onTriggered: SystemViewManager.fitAllInView()
    }

    // Escape closes the network panel (a list open in it, or a popup, keeps Escape for itself).
    Shortcut {
        sequence: "Escape"
        enabled: headerBar.configOpened && !mainWindow.popupShown
        onActivated: headerBar.configOpened = false
    }

    // Slides down from behind the header, right-aligned under it.
    RuvideviConfigurationPanel {
        id: networkConfigurationPanel
        z: 9
        anchors.right: parent.right
        y: headerBar.configOpened ? headerBar.height : headerBar.height - height
        visible: y + height > headerBar.height
        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }

    // Below the header: the toolbar's column on the left, the system view beside it, the overlay
    // of the dragged toolbar entries, and the sub-header's buttons over the top.
    Item {
        id: body
        objectName: "body"
        anchors.fill: parent
        anchors.topMargin: headerBar.height

        // The current system view in its workspace, under the toolbar's column and the sub-header's
        // buttons: a fitted view keeps the column's width free on its left and the sub-header's
        // height at its top, and keeps clear of the network panel while it is shown.
        ZoomableSystemView {
            id: workspaceView
            objectName: "workspace"
            anchors.fill: parent
            fitAreaLeftMargin: toolBar.x + toolBar.width + 4
            fitAreaTopMargin: subHeaderBar.height + 4
            fitAreaRightMargin: 4
            fitAreaBottomMargin: 4
            fitAreaCoveringItems: [networkConfigurationPanel]
            canReceiveIO: true
            focus: true
            systemView: SystemViewManager.currentSystemView
            // Every drop on the view goes through the controller (files and addresses too).
            dropController: Arbelo
        }

        Main.ToolBar {
            id: toolBar
            x: 0
            y: Math.max(38, Math.round((body.height - height) / 2))
            z: 5
            availableHeight: body.height - 38
            ghostOverlay: ghostOverlay
            onCreateClassInstanceAt: function (x, y) {
                const point = content.toScene(x, y)
                createInstancePopup.popup().openWithArgs(point.x, point.y, SystemViewManager.parentGroupAt(null, point.x, point.y))
            }
            onCreateInstanceFromPluginAt: function (plugin, x, y) {
                if (!plugin)
                    return
                // (The points of the entries' overlay are the view's own: both fill the body.)
                if (!workspaceView.createInstanceFromPluginAt(x, y, plugin))
                    console.warn("No", plugin.name, "could be made at", x, y)
                Framework.Analytics.trackEvent(Framework.Analytics.systemViewCategory, plugin.name !== "" ? plugin.name : "Unknown")
            }
        }

        // Parent of the entries dragged out of the toolbar.
        Item {
            id: ghostOverlay
            objectName: "ghostOverlay"
            anchors.fill: parent
            z: 20
        }

        Main.SubHeaderBar {
            id: subHeaderBar
            anchors.left: parent.left
            anchors.right: parent.right
            z: 6
            onOpenLibrary: content.openLibrary()
        }
    }

    // A point of the ghost overlay (where the toolbar reports drops) in the system view's own
    // coordinates (NaN stays NaN).
    function toScene(x, y) {
        if (isNaN(x) || isNaN(y) || !workspaceView.workspace.contentItem)
            return Qt.point(NaN, NaN)
        return ghostOverlay.mapToItem(workspaceView.workspace.contentItem, x, y)
    }

    // The library extension's primary window (opened or raised).
    function openLibrary() {
        Framework.PluginManager.openPrimaryExtension(Framework.ReservedExtensions.library)
    }

    // Instances waiting to be pasted: their number beside the pointer while it is over the window.
    // (The window tracks the pointer; its content item holds this one at its origin.)
    readonly property var mouseTracker: mainWindow.mouseTracker
    Main.PasteFeedback {
        pointer: mouseTracker.point.position
        pointerInside: mouseTracker.hovered
        z: 50
    }

    // An entry of the toolbar dragged over the view's root (not over a group that takes it).
    readonly property bool toolBarDragOverViewRoot: {
        if (!toolBar.draggedEntry)
            return false
        const center = toolBar.ghostCenter
        const inView = ghostOverlay.mapToItem(workspaceView, center.x, center.y)
        if (inView.x < 0 || inView.y < 0 || inView.x >= workspaceView.width || inView.y >= workspaceView.height)
            return false
        const view = SystemViewManager.currentSystemView
        return view !== null && workspaceView.parentGroupAt(inView.x, inView.y) === view.rootInstance
    }

    // A drop the editor takes is shown by a frame around the body while it is dragged over the
    // header or the view's root, and neither holds data it does not take: files and addresses from
    // outside, the library's classes and snippets, instances and the toolbar's entries.
    UI.DragNDropFeedback {
        objectName: "dropFeedback"
        parent: body
        anchors.fill: parent
        z: 60
        enabled: false
        containsValidDrag: (headerBar.containsValidDrag || workspaceView.dragNDropHoveringSystemViewRoot
                            || content.toolBarDragOverViewRoot)
                           && !headerBar.containsInvalidDrag && !workspaceView.containsInvalidDrag
    }

    LazyPopup {
        id: connectWithCurrentSystemPopup
        visualParent: content
        Popups.ConnectWithCurrentSystemPopup {
            onConnectCurrentSystem: Framework.NetworkConfiguration.connectToRuvidevi()
            // The switch goes back off when the save-changes question is cancelled, or its save
            // cancelled or failed (the editor stays off the network).
            onConnectNewSystem: mainWindow.askThen("newAndConnect", function () { headerBar.switchOffConnection() })
            // The switch goes back off.
            onCancel: headerBar.switchOffConnection()
        }
    }

    LazyPopup {
        id: connectionFailedPopup
        visualParent: content
        Popups.ConnectionFailedPopup {
            onAccepted: headerBar.configOpened = true
        }
    }

    LazyPopup {
        id: externalStopPopup
        visualParent: content
        Popups.ExternalStopPopup {}
    }

    LazyPopup {
        id: subdirectoriesErrorPopup
        visualParent: content
        Popups.RuvideviSubdirectoriesErrorPopup {}
    }

    // Over the whole window, menus and header too (below the popups).
    Main.BusyFeedback {
        parent: mainWindow.contentItem.parent
        anchors.fill: parent
        z: 999
        busy: Arbelo.isBusy && Arbelo.loadingScreenIsHidden
    }

    // About: the product's glyph, name, version, build and network library, the maker and the
    // acknowledgements.
    LazyPopup {
        id: aboutPopup
        visualParent: content
        UI.BaseDialog {
            id: aboutDialog
            objectName: "aboutPopup"
            width: 400
            // As much room below the button as above the glyph.
            topPadding: bottomPadding
            height: aboutColumn.implicitHeight + topPadding + bottomPadding
            anchors.centerIn: parent
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            // (The base dialog's light grey in either theme.)
            signal acknowledgements()
            // (Over About, which stays open behind it.)
            onAcknowledgements: acknowledgmentsPopup.popup().open()
            contentItem: Column {
                id: aboutColumn
                spacing: 6
                Text {
                    objectName: "aboutGlyph"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: UI.OmbarbeloFont.iconArbelo
                    font.family: UI.OmbarbeloFont.family
                    font.pixelSize: 72
                    color: UI.ArbeloTheme.ombcolorOrange1
                }
                Repeater {
                    model: [Qt.application.name,
                            qsTr("Version %1").arg(Qt.application.version),
                            qsTr("Built on %1").arg(Qt.formatDateTime(ApplicationUtils.buildDateTime, "yyyy-MM-dd hh:mm:ss")),
                            qsTr("Based on Ruvidevi %1 (protocol v%2)").arg(ApplicationUtils.ruvideviVersion).arg(ApplicationUtils.ruvideviProtocol)]
                    Text {
                        objectName: "aboutLine" + index
                        width: aboutColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: modelData
                        font: index === 0 ? UI.ArbeloTheme.popupFont : Qt.font({ family: "Asap", pixelSize: 14 })
                        color: aboutDialog.titleColor
                    }
                }
                // The maker and its web site (opened in the system's browser).
                Text {
                    objectName: "aboutMaker"
                    width: aboutColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    font: Qt.font({ family: "Asap", pixelSize: 14 })
                    color: aboutDialog.titleColor
                    linkColor: UI.ArbeloTheme.ombcolorOrange1
                    text: qsTr("Made by %1").arg("<a href=\"https://%1/\">%2</a>".arg(Qt.application.domain).arg(Qt.application.organization))
                    onLinkActivated: function (link) { Qt.openUrlExternally(link) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                Item { width: 1; height: 8 }
                Text {
                    objectName: "aboutAcknowledgements"
                    anchors.horizontalCenter: parent.horizontalCenter
                    textFormat: Text.StyledText
                    font: Qt.font({ family: "Asap", pixelSize: 14 })
                    linkColor: UI.ArbeloTheme.ombcolorOrange1
                    text: "<a href=\"acknowledgements\">" + qsTr("Acknowledgements") + "</a>"
                    onLinkActivated: aboutDialog.acknowledgements()
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                Button {
                    id: aboutOk
                    objectName: "aboutOk"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 60
                    height: 20
                    text: qsTr("OK")
                    contentItem: Text {
                        text: aboutOk.text
                        font: Qt.font({ family: "Asap", pixelSize: 12, bold: true })
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 4
                        color: aboutOk.pressed ? UI.ArbeloTheme.ombcolorOrange1Pressed
                                               : aboutOk.hovered ? UI.ArbeloTheme.ombcolorOrange1Over : UI.ArbeloTheme.ombcolorOrange1
                    }
                    onClicked: aboutDialog.accept()
                }
            }
        }
    }

    LazyPopup {
        id: createInstancePopup
        visualParent: content
        CreateInstancePopup {
            id: createInstanceDialog
            // In the group at the point (the manager takes the point in the view's own coordinates),
            // one undo step each.
            onCreateInstance: function (x, y, classObject, color, icon, name, isAgent) {
                if (SystemViewManager.createInstanceFromClassAt(null, x, y, classObject, color, icon, name, isAgent))
                    Framework.Analytics.trackEvent(Framework.Analytics.systemViewCategory, "Class instance")
            }
            onCreateClassAndInstance: function (x, y, classType, classFullyQualifiedName, color, icon, name, isAgent) {
                if (SystemViewManager.createClassAndInstanceAt(null, x, y, classType, classFullyQualifiedName, color, icon,
                                                               name, isAgent))
                    Framework.Analytics.trackEvent(Framework.Analytics.systemViewCategory, "New class and instance")
            }
        }
    }

    LazyPopup {
        id: acknowledgmentsPopup
        visualParent: content
        AcknowledgmentsPopup {
            id: acknowledgmentsDialog
            anchors.centerIn: parent
        }
    }

    LazyPopup {
        id: preferencesPopup
        visualParent: content
        PreferencesPopup {
            id: preferencesDialog
            anchors.centerIn: parent
            onRestart: Arbelo.restartRequested()
        }
    }

    LazyPopup {
        id: messagePopup
        visualParent: content
        Dialog {
            id: messageDialog
            objectName: "messagePopup"
            anchors.centerIn: parent
            modal: true
            standardButtons: Dialog.Ok
            width: 600
            property alias text: messageLabel.text
            property alias informativeText: informativeLabel.text
            contentItem: ColumnLayout {
                // Messages name files, documents' texts and agents' answers: shown as they are.
                Label { id: messageLabel; objectName: "messageText"; Layout.fillWidth: true; wrapMode: Text.Wrap; textFormat: Text.PlainText }
                Label { id: informativeLabel; objectName: "messageInformativeText"; Layout.fillWidth: true; wrapMode: Text.Wrap; visible: text !== ""; opacity: 0.8
                        textFormat: Text.PlainText }
            }
            function show(message, informative, popupWidth) {
                close()
                text = message
                informativeText = informative
                width = popupWidth
                open()
            }
        }
    }

    // The system view manager's refusals and confirmation requests.
    Popups.SystemViewManagerPopups {
        objectName: "managerPopups"
        anchors.fill: parent
    }

    Component.onCompleted: {
        if (!Arbelo.subdirectoriesCreationSucceeded)
            subdirectoriesErrorPopup.popup().open()
    }

    // Agents of the document that this machine does not start (a program outside the agents
    // folder, a missing program).
    Connections {
        target: SystemViewManager
        function onAgentStartRefused(message) { messagePopup.popup().show(message, "", 600) }
        // The manager's messages (the agents' secrets that no credential store keeps) are the
        // controller's popups.
        function onOpenFileErrorPopup(title, informativeText) { Arbelo.openFileErrorPopup(title, informativeText) }
        function onOpenDetailedFileErrorPopup(title, error, errorDetails, addCheckFileMessageInDetails) {
            Arbelo.openDetailedFileErrorPopup(title, error, errorDetails, addCheckFileMessageInDetails)
        }
    }

    Connections {
        target: Arbelo
        function onOmbExternalStopReceived() { externalStopPopup.popup().open() }
        function onOpenFileErrorPopup(title, error) {
            messagePopup.popup().show(title, error, 600)
        }
        function onOpenDetailedFileErrorPopup(title, error, details, addCheckFileAdvice) {
            const advice = qsTr("If this file has been generated externally, please check it for errors before trying to open it.")
            messagePopup.popup().show(error !== "" ? "%1\n\n%2".arg(title).arg(error) : title,
                              addCheckFileAdvice ? "%1\n\n%2".arg(details).arg(advice) : details, 600)
        }
        // (The device's reason is in the log.)
        function onSaveFileError(filePath, error) {
            messagePopup.popup().show(qsTr("Failed to save system"), qsTr("File '%1' is not writable").arg(filePath), 600)
        }
        function onConvertLogsToVandVScriptSucceeded(filePath) {
            messagePopup.popup().show(qsTr("Logs file '%1' succesfully converted to V&V script").arg(filePath), "", 600)
        }
        function onConvertLogsToVandVScriptFailed(filePath, error) {
            messagePopup.popup().show(qsTr("Failed to convert logs file '%1'").arg(filePath), error, 600)
        }
    }
}
