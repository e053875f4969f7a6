import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI 1.0 as UIKit
import RuvideviArbelo 1.0 as Framework
import RuvideviArbelo.UI 1.0 as UI
import ZkQuick 1.0 as Zk
import ".."
import "." as Main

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
    function bringWindowForward() {
        mainWindow.raise()
        mainWindow.requestActivate()
    }
    function openAboutApplicationPopup() {
        bringWindowForward()
        aboutPopup.popup().open()
    }
    function openThirdpartiesPopup() {
        bringWindowForward()
        acknowledgmentsPopup.popup().open()
    }
    function openPreferences() {
        bringWindowForward()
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

    // The header's text buttons: white text on the bar, a lighter field while hovered or pressed;
    // their tooltip (when they have one) under them.
    component HeaderButton: ToolButton {
        id: headerButton
        property color restColor: "transparent"
        property int pixelSize: 14
        property string tooltip: ""
        hoverEnabled: true
        Zk.ZkSharedTooltip.visible: hovered && tooltip !== ""
        Zk.ZkSharedTooltip.delay: 500
        Zk.ZkSharedTooltip.text: tooltip
        Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
        Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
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

    // A 38-pixel button of the sub-header bar: its picture, and its name under it while hovered
    // (right-aligned with the button, as its popup is).
    component SubHeaderButton: ToolButton {
        id: subHeaderButton
        property string label: ""
        default property alias picture: pictureHolder.data
        width: 38
        height: 38
        padding: 0
        hoverEnabled: true
        contentItem: Item { id: pictureHolder }
        background: Rectangle {
            radius: 3
            color: subHeaderButton.down ? "#212431" : subHeaderButton.hovered ? "#4e5156" : "#1c1d26"
        }
        Rectangle {
            objectName: subHeaderButton.objectName + "Label"
            visible: subHeaderButton.hovered
            anchors.top: parent.bottom
            anchors.topMargin: 2
            anchors.right: parent.right
            width: labelText.implicitWidth + 12
            height: labelText.implicitHeight + 6
            radius: 3
            color: "#212431"
            border.color: "#4e5156"
            Text {
                id: labelText
                anchors.centerIn: parent
                text: subHeaderButton.label
                color: "white"
                font.family: "Asap"
                font.pixelSize: 12
                font.bold: true
            }
        }
    }

    Rectangle {
        id: headerBar
        objectName: "header"
        z: 10
        anchors.left: parent.left
        anchors.right: parent.right
        height: 46
        color: "#2e3037"
        // A press moves the window; a double click maximises it or shows it normal again.
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            onDoubleTapped: {
                if (mainWindow.visibility === Window.FullScreen)
                    return
                if (mainWindow.visibility === Window.Maximized)
                    mainWindow.showNormal()
                else
                    mainWindow.showMaximized()
            }
        }
        DragHandler {
            target: null
            onActiveChanged: if (active && mainWindow.visibility !== Window.FullScreen) mainWindow.startSystemMove()
        }
        // The header takes drops as the view's root does: documents open, models and other
        // files are made at the drop, the editor's own payloads become instances there. A drag
        // it refuses is let go at once (no further events of it reach the header).
        Zk.ZkDropArea {
            id: headerDropArea
            objectName: "headerDropArea"
            anchors.fill: parent
            canContainsSubDropAreas: false
            readonly property bool containsValidDrag: containsDrag && _invalidDrags === 0
            property int _invalidDrags: 0
            function _refuseUnlessHandled(drag) {
                if (Arbelo.canHandleMimeDataOfDropAreaEvent(drag))
                    return
                drag.accepted = false
                drag.ignoreRawEvent()
            }
            function _refreshInvalidDrags() {
                let invalid = 0
                for (let index = 0; index < drags.count; ++index) {
                    if (!Arbelo.canHandleMimeDataOfDropAreaDrag(drags.get(index)))
                        ++invalid
                }
                _invalidDrags = invalid
            }
            Connections {
                target: headerDropArea.drags
                function onCountChanged() { headerDropArea._refreshInvalidDrags() }
            }
            onEntered: function (drag) { _refuseUnlessHandled(drag) }
            onPositionChanged: function (drag) { _refuseUnlessHandled(drag) }
            onDropped: function (drop) {
                if (drop.proposedAction === Qt.IgnoreAction || !Arbelo.canHandleMimeDataOfDropAreaEvent(drop)) {
                    drop.accepted = false
                    return
                }
                Arbelo.handleMimeDataOfDropAreaEvent(drop, headerDropArea)
                drop.acceptProposedAction()
            }
        }
        Item {
            anchors.fill: parent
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
            // At the left edge (empty but with the "debug" file selector).
            BubbleInfo {
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
            }
            HeaderButton { objectName: "headerNewButton"; text: qsTr("New"); tooltip: qsTr("New system"); onClicked: mainWindow.askThen("new") }
            HeaderButton { objectName: "headerOpenButton"; text: qsTr("Open"); tooltip: qsTr("Open a system..."); onClicked: mainWindow.askThen("open") }
            HeaderButton { objectName: "headerSaveButton"; text: qsTr("Save"); tooltip: qsTr("Save"); onClicked: Arbelo.saveOrAsk() }
            Item { Layout.fillWidth: true }
            // Left of the document's name: the update button when an update waits, else the logo.
            Button {
                objectName: "updateButton"
                visible: ArbeloUpdater.hasUpdates
                text: qsTr("Update available")
                onClicked: ArbeloUpdater.openUpdateAvailablePopup()
            }
            Image {
                objectName: "headerLogo"
                visible: !ArbeloUpdater.hasUpdates
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                sourceSize: Qt.size(24, 24)
                source: "image://ombarbelofont/iconArbelo?color=%23f39200"
            }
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
                // (Below the header: the tooltips of the header's items never cover the menus.)
                Zk.ZkSharedTooltip.visible: titleHover.hovered && Arbelo.currentSystemFilePath !== ""
                Zk.ZkSharedTooltip.delay: 300
                Zk.ZkSharedTooltip.text: Arbelo.currentSystemFilePath
                Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
                Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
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
            // The document's system views.
            SystemViewsControl {
                id: systemViewsControl
                // (The name the editor's drivers look the current view's name up by.)
                objectName: "systemViewTabs"
                Layout.preferredWidth: Math.max(160, Math.min(Math.round(headerBar.width * 0.15625), 300))
                Layout.preferredHeight: 28
                Layout.rightMargin: 16
                onCreateItem: SystemViewManager.createSystemView()
                onDuplicateItem: function (name) { SystemViewManager.duplicateSystemView(Arbelo.systemViewNamed(name)) }
                onDeleteItem: function (name) { SystemViewManager.deleteSystemView(Arbelo.systemViewNamed(name)) }
            }
            // A new view, shown at once (also View > "New system view"; "Create new" in the list of
            // views adds one to the list).
            HeaderButton {
                objectName: "newSystemViewButton"
                text: "+"
                tooltip: qsTr("Add a system view")
                pixelSize: 22
                onClicked: Arbelo.createSystemView()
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
                Zk.ZkSharedTooltip.visible: editorsHover.hovered
                Zk.ZkSharedTooltip.delay: 250
                Zk.ZkSharedTooltip.text: leader ? qsTr("%1 arbelos detected\nWe are leader").arg(editors)
                                                : qsTr("%1 arbelos detected").arg(editors)
                Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
                Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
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
                Zk.ZkSharedTooltip.visible: electionHover.hovered
                Zk.ZkSharedTooltip.delay: 250
                Zk.ZkSharedTooltip.text: qsTr("Bad status, please reconnect.")
                Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
                Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
            }
            ConnectionArea {
                id: connectionArea
                Layout.preferredWidth: implicitWidth
                Layout.fillHeight: true
                onConnectToggleFlicked: content.connectionChanged()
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
            // (In front of the extension windows, which would hide the question.)
            Arbelo.raiseMainWindow()
            connectWithCurrentSystemPopup.popup().open()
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
            connectionFailedPopup.popup().open()
        }
    }
    Connections {
        target: Framework.RuvideviInterface
        function onOmbExternalStopReceived() { externalStopPopup.popup().open() }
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
        enabled: connectionArea.configOpened && !mainWindow.popupShown
        onActivated: connectionArea.configOpened = false
    }

    // Slides down from behind the header, right-aligned under it.
    NetworkConfigurationPanel {
        id: networkConfigurationPanel
                z: 9
        anchors.right: parent.right
        y: connectionArea.configOpened ? headerBar.height : headerBar.height - height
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
        // height at its top.
        ZoomableSystemView {
            id: workspaceView
            objectName: "workspace"
            anchors.fill: parent
            fitAreaLeftMargin: toolBar.x + toolBar.width + 4
            fitAreaTopMargin: subHeaderBar.height + 4
            fitAreaRightMargin: 4
            fitAreaBottomMargin: 4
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
                createInstancePopup.popup().openWithArgs(point.x, point.y)
            }
            onCreateInstanceFromPluginAt: function (plugin, x, y) {
                if (!plugin)
                    return
                // (The manager takes the point in the view's own coordinates.)
                const point = content.toScene(x, y)
                if (!SystemViewManager.createInstanceFromPluginAt(null, point.x, point.y, plugin))
                    console.warn("No", plugin.name, "could be made at", point.x, point.y)
            }
        }

        // Parent of the entries dragged out of the toolbar.
        Item {
            id: ghostOverlay
            objectName: "ghostOverlay"
            anchors.fill: parent
            z: 20
        }

        // The sub-header bar: the library on the left; the requirements server and the
        // extensions on the right.
        Item {
            id: subHeaderBar
            objectName: "subHeaderBar"
            anchors.left: parent.left
            anchors.right: parent.right
            height: 46
            z: 6

            HeaderButton {
                id: libraryButton
                objectName: "libraryButton"
                x: 0
                y: 0
                height: 38
                restColor: "#1c1d26"
                text: qsTr("Library")
                focus: true
                onClicked: content.openLibrary()
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: 4
                spacing: 4
                // The requirements server: its sign-in and import popup, right-aligned under the button.
                SubHeaderButton {
                    id: visureButton
                    objectName: "visureButton"
                    label: qsTr("Visure")
                    property var popup: null
                    // The requirements server's logo: a sheet with a tick.
                    Canvas {
                        objectName: "visureLogo"
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        onPaint: {
                            const context = getContext("2d")
                            context.reset()
                            context.lineJoin = "round"
                            context.lineCap = "round"
                            context.lineWidth = 2
                            context.strokeStyle = "white"
                            context.beginPath()
                            context.moveTo(5, 2)
                            context.lineTo(15, 2)
                            context.lineTo(20, 7)
                            context.lineTo(20, 22)
                            context.lineTo(5, 22)
                            context.closePath()
                            context.moveTo(15, 2)
                            context.lineTo(15, 7)
                            context.lineTo(20, 7)
                            context.stroke()
                            context.lineWidth = 2.5
                            context.strokeStyle = "#f39200"
                            context.beginPath()
                            context.moveTo(8.5, 13.5)
                            context.lineTo(11.5, 17)
                            context.lineTo(17, 10)
                            context.stroke()
                        }
                    }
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
                SubHeaderButton {
                    id: extensionsButton
                    objectName: "extensionsButton"
                    label: qsTr("Extensions")
                    // Modules: three blocks and a fourth turned on its corner.
                    Item {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        Repeater {
                            model: [Qt.point(0, 0), Qt.point(0, 11), Qt.point(11, 11)]
                            delegate: Rectangle {
                                required property point modelData
                                x: modelData.x
                                y: modelData.y
                                width: 9
                                height: 9
                                radius: 2
                                color: "white"
                            }
                        }
                        Rectangle {
                            x: 11.5
                            y: 0.5
                            width: 8
                            height: 8
                            radius: 2
                            rotation: 45
                            color: "#f39200"
                        }
                    }
                    onClicked: extensionsPopup.made && extensionsPopup.popup().opened ? extensionsPopup.popup().close()
                                                                                      : extensionsPopup.popup().open()
                    // The extensions that ask for the modules menu, in its order: a click opens
                    // (or raises) the extension's window.
                    LazyPopup {
                        id: extensionsPopup
                        visualParent: extensionsButton
                        Popup {
                            id: extensionsMenu
                            objectName: "extensionsPopup"
                            x: extensionsButton.width - width
                            y: extensionsButton.height + 2
                            width: 230
                            padding: 0
                            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                            background: Rectangle { radius: 5; color: "#212431"; border.color: "#4e5156" }
                            contentItem: Column {
                                Repeater {
                                    id: extensionEntries
                                    model: Framework.SortFilterModulePluginsInModulesMenu {
                                        sourceModel: Framework.PluginManager.extensionPlugins
                                    }
                                    delegate: ItemDelegate {
                                        id: extensionEntry
                                        required property var qtObject
                                        required property int index
                                        readonly property string label: qtObject.modulesMenuLabel !== "" ? qtObject.modulesMenuLabel
                                                                                                         : qtObject.name
                                        objectName: "extensionEntry_" + index
                                        width: 230
                                        height: 42
                                        leftPadding: 5
                                        hoverEnabled: true
                                        // (A literal "&" is no shortcut mark here.)
                                        text: label.replace(/&/g, "&&")
                                        contentItem: Row {
                                            spacing: 8
                                            Image {
                                                objectName: "extensionIcon"
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 32
                                                height: 32
                                                sourceSize: Qt.size(32, 32)
                                                source: extensionEntry.qtObject.modulesMenuIcon
                                            }
                                            Text {
                                                objectName: "extensionLabel"
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 230 - 32 - 8 - 10
                                                elide: Text.ElideRight
                                                text: extensionEntry.label
                                                color: "white"
                                                font.family: "Asap"
                                                font.pixelSize: 14
                                                font.weight: Font.Medium
                                            }
                                        }
                                        // The first and last entries follow the menu's rounded corners.
                                        background: Rectangle {
                                            readonly property bool first: extensionEntry.index === 0
                                            readonly property bool last: extensionEntry.index === extensionEntries.count - 1
                                            color: extensionEntry.down ? "#1c1d26" : extensionEntry.hovered ? "#4e5156" : "transparent"
                                            radius: first || last ? 4 : 0
                                            // (Square where the entry meets its neighbours.)
                                            Rectangle {
                                                visible: parent.radius > 0 && extensionEntries.count > 1
                                                width: parent.width
                                                height: parent.height / 2
                                                y: parent.first ? parent.height / 2 : 0
                                                color: parent.color
                                            }
                                        }
                                        onClicked: {
                                            extensionsMenu.close()
                                            Framework.PluginManager.openPrimaryExtension(qtObject.uuid)
                                        }
                                    }
                                }
                                Label {
                                    objectName: "noExtensionLabel"
                                    visible: extensionEntries.count === 0
                                    padding: 12
                                    text: qsTr("No extension available")
                                }
                            }
                        }
                    }
                }
            }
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
    UIKit.GhostDragCounter {
        objectName: "pasteFeedback"
        x: mouseTracker.point.position.x + 3
        y: mouseTracker.point.position.y + 5
        z: 50
        visible: mouseTracker.hovered && SystemViewManager.canPasteInstances
        counter: SystemViewManager.numberOfInstancesToPaste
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
        return view !== null && SystemViewManager.parentGroupAt(ghostOverlay, center.x, center.y) === view.rootInstance
    }

    // A drop the editor takes is shown by a frame around the body while it is dragged over the
    // header or the view's root: files and addresses from outside, the library's classes and
    // snippets, instances and the toolbar's entries.
    UI.DragNDropFeedback {
        objectName: "dropFeedback"
        parent: body
        anchors.fill: parent
        z: 60
        enabled: false
        containsValidDrag: headerDropArea.containsValidDrag || workspaceView.dragNDropHoveringSystemViewRoot
                           || content.toolBarDragOverViewRoot
    }

    // A crashed run left its marker: recover its system (with its unsaved changes) or not.
    LazyPopup {
        id: crashRecoveryPopup
        visualParent: content
        Dialog {
            id: crashRecoveryDialog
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
    }

    // Turning the connection on while the view holds instances.
    LazyPopup {
        id: connectWithCurrentSystemPopup
        visualParent: content
        Dialog {
            id: connectWithCurrentSystemDialog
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
                        connectWithCurrentSystemDialog.answered = true
                        connectWithCurrentSystemDialog.close()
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
    }

    LazyPopup {
        id: connectionFailedPopup
        visualParent: content
        Dialog {
            id: connectionFailedDialog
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
    }

    LazyPopup {
        id: externalStopPopup
        visualParent: content
        Dialog {
            id: externalStopDialog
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
    }

    // A user folder could not be made.
    LazyPopup {
        id: subdirectoriesErrorPopup
        visualParent: content
        Dialog {
            id: subdirectoriesErrorDialog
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
        visible: Arbelo.isBusy && Arbelo.loadingScreenIsHidden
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
            // The window's dark colours in the dark theme; the base's light grey in the light one.
            backgroundColor: mainWindow.darkTheme ? palette.window : "#DDDDDD"
            titleColor: mainWindow.darkTheme ? palette.windowText : UI.ArbeloTheme.ombcolorTextEdited
            signal acknowledgements()
            onAcknowledgements: {
                aboutDialog.close()
                acknowledgmentsPopup.popup().open()
            }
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

    LazyPopup {
        id: errorPopup
        visualParent: content
        Dialog {
            id: errorDialog
            objectName: "errorPopup"
            anchors.centerIn: parent
            modal: true
            title: qsTr("Error")
            standardButtons: Dialog.Ok
            width: 480
            property alias text: errorLabel.text
            contentItem: Label { id: errorLabel; objectName: "errorText"; wrapMode: Text.Wrap }
        }
    }

    Component.onCompleted: {
        if (Arbelo.crashReport)
            crashRecoveryPopup.popup().open()
        if (!Arbelo.subdirectoriesCreationSucceeded)
            subdirectoriesErrorPopup.popup().open()
    }

    // Agents of the document that this machine does not start (a program outside the agents
    // folder, a missing program).
    Connections {
        target: SystemViewManager
        function onAgentStartRefused(message) { messagePopup.popup().show(message, "", 600) }
    }

    Connections {
        target: Arbelo
        function onCrashReportChanged() {
            if (Arbelo.crashReport)
                crashRecoveryPopup.popup().open()
        }
        function onErrorOccurred(message) {
            errorPopup.popup().text = message
            errorPopup.popup().open()
        }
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
