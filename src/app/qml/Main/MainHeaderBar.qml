import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import RuvideviArbelo 1.0 as Framework
import RuvideviArbelo.UI 1.0 as UI
import Arbelo.UI.Sketch 1.0 as S
import ZkQuick 1.0 as Zk
import ".."

// The main header bar: on the left the information bubble; the document's title (the update button or the logo, its name and "-Edited") centred on the bar as
// long as it fits; on the right the document's views, the election warning, the editors' badge
// and the network connection. A press on the bar moves the window, a double click maximises it or
// shows it normal again (not in full screen).
Rectangle {
    id: root
    objectName: "header"
    height: 46
    color: UI.ArbeloTheme.grey6

    // True while the network configuration panel is open.
    property alias configOpened: connectionArea.configOpened
    // The user flipped the connection switch.
    signal connectToggleFlicked(bool value)
    function switchOffConnection() { connectionArea.switchOffConnection() }

    // ElectionResult's values.
    readonly property int _noAnswer: 1
    readonly property int _won: 2
    readonly property int _lost: 3

    TapHandler {
        gesturePolicy: TapHandler.DragThreshold
        onDoubleTapped: {
            const window = root.Window.window
            if (!window || window.visibility === Window.FullScreen)
                return
            if (window.visibility === Window.Maximized)
                window.showNormal()
            else
                window.showMaximized()
        }
    }
    DragHandler {
        target: null
        onActiveChanged: {
            const window = root.Window.window
            if (active && window && window.visibility !== Window.FullScreen)
                window.startSystemMove()
        }
    }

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

    RowLayout {
        id: leftPart
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        // At the left edge (empty but with the "debug" file selector).
        BubbleInfo {
            Layout.preferredWidth: implicitWidth
            Layout.preferredHeight: implicitHeight
        }
    }

    // The title: centred on the bar when it fits between the information bubble and 10 pixels
    // before the views, else as far right as it fits there, never left of the bubble; the name is
    // elided.
    Row {
        id: titleArea
        objectName: "titleArea"
        readonly property real leftLimit: leftPart.x + leftPart.width + 8
        readonly property real rightLimit: rightPart.x + systemViewsControl.x - 10
        readonly property real available: Math.max(0, rightLimit - leftLimit)
        anchors.verticalCenter: parent.verticalCenter
        x: Math.max(leftLimit, Math.min((root.width - width) / 2, rightLimit - width))
        spacing: 8
        // Left of the document's name: the update button when an update waits, else the logo.
        S.ButtonUpdateArbelo {
            id: updateButton
            objectName: "updateButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: ArbeloUpdater.hasUpdates
            enabled: ArbeloUpdater.hasUpdates
            onClicked: ArbeloUpdater.openUpdateAvailablePopup()
        }
        Image {
            id: logo
            objectName: "headerLogo"
            anchors.verticalCenter: parent.verticalCenter
            visible: !ArbeloUpdater.hasUpdates
            width: 24
            height: 24
            sourceSize: Qt.size(24, 24)
            source: "image://ombarbelofont/iconArbelo?color=%23f39200"
        }
        Label {
            id: documentName
            objectName: "documentNameLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: SystemDocumentHandler.document ? SystemDocumentHandler.document.name : ""
            // White while the editor is on the network.
            color: Framework.NetworkConfiguration.isConnected ? "white" : "#c7c7c8"
            Behavior on color { ColorAnimation { duration: 250 } }
            font.family: "Asap Condensed"
            font.pixelSize: 20
            font.bold: true
            elide: Text.ElideRight
            width: Math.min(implicitWidth, Math.max(0, titleArea.available - (updateButton.visible ? updateButton.width : logo.width)
                                                       - (edited.visible ? edited.width + titleArea.spacing : 0) - titleArea.spacing))
            // (Below the header: the tooltips of the header's items never cover the menus.)
            Zk.ZkSharedTooltip.visible: titleHover.hovered && Arbelo.currentSystemFilePath !== ""
            Zk.ZkSharedTooltip.delay: 300
            Zk.ZkSharedTooltip.text: Arbelo.currentSystemFilePath
            Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
            Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
            HoverHandler { id: titleHover }
        }
        Label {
            id: edited
            objectName: "editedLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: SystemDocumentHandler.hasChanges
            text: "-Edited"
            color: "#f39200"
            font.family: "JetBrains Mono"
            font.pixelSize: 14
            font.italic: true
        }
    }

    RowLayout {
        id: rightPart
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        spacing: 8
        // The document's system views.
        SystemViewsControl {
            id: systemViewsControl
            // (The name the editor's drivers look the current view's name up by.)
            objectName: "systemViewTabs"
            Layout.preferredWidth: Math.max(160, Math.min(Math.round(root.width * 0.15625), 300))
            Layout.preferredHeight: 28
            Layout.rightMargin: 16
            model: SystemDocumentHandler.document ? SystemDocumentHandler.document.systemViews : null
            initialValue: SystemDocumentHandler.document ? SystemDocumentHandler.document.currentSystemView : null
            onCreateItem: SystemViewManager.createSystemView()
            onDuplicateItem: function (item) { SystemViewManager.duplicateSystemView(item) }
            onDeleteItem: function (item) { SystemViewManager.deleteSystemView(item) }
        }
        // The election got no answer while other editors are seen: fades in and out.
        Text {
            objectName: "electionWarning"
            readonly property bool shown: Framework.NetworkConfiguration.isConnected && Arbelo.electionResult === root._noAnswer
                                          && Framework.RuvideviInterface.arbelosPeerId.length > 0
            opacity: shown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            visible: opacity > 0
            Layout.preferredWidth: 19
            Layout.preferredHeight: 17
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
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
        // Other editors on the network: a badge with their number (this one included) that fades in
        // and out; while this editor leads them, the leader's ribbon hangs over its end from the
        // top of the bar.
        Item {
            id: editorsIndicator
            objectName: "editorsIndicator"
            readonly property int editors: Framework.RuvideviInterface.arbelosPeerId.length + 1
            readonly property bool leader: Arbelo.electionResult === root._won
            readonly property bool shown: Framework.NetworkConfiguration.isConnected && editors >= 2
            opacity: shown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            visible: opacity > 0
            Layout.preferredWidth: badge.width
            Layout.fillHeight: true
            Rectangle {
                id: badge
                objectName: "editorsBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: editorsIndicator.leader ? 34 : 26
                height: 20
                radius: 10
                color: "#373940"
                Text {
                    objectName: "editorsCount"
                    anchors.verticalCenter: parent.verticalCenter
                    x: (editorsIndicator.leader ? 24 : parent.width) / 2 - width / 2
                    text: editorsIndicator.editors
                    color: "white"
                    font.family: "Asap"
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            // 10 x 32, from the bar's top edge down to the badge's bottom, its foot notched.
            Canvas {
                id: leaderIcon
                objectName: "leaderIcon"
                visible: editorsIndicator.leader
                x: badge.width - width - 3
                y: badge.y + badge.height - height
                width: 10
                height: 32
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    context.fillStyle = "#f39200"
                    context.beginPath()
                    context.moveTo(0, 0)
                    context.lineTo(width, 0)
                    context.lineTo(width, height)
                    context.lineTo(width / 2, height - 5)
                    context.lineTo(0, height)
                    context.closePath()
                    context.fill()
                    // A lighter fold along its left edge.
                    context.fillStyle = "#f7b942"
                    context.fillRect(0, 0, 2, height - 4)
                }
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
                onDoubleTapped: if (Arbelo.electionResult === root._lost) Arbelo.forceLeaderElection()
            }
        }
        ConnectionArea {
            id: connectionArea
            Layout.preferredWidth: implicitWidth
            Layout.fillHeight: true
            onConnectToggleFlicked: function (value) { root.connectToggleFlicked(value) }
        }
    }
}
