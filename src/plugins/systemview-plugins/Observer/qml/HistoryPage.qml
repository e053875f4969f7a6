import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import ObserverPlugin 1.0
import ZkQuick 1.0

// The history of the observed values: order, timestamps, download and clear; a list that follows
// new values while it shows the newest end; a click copies a text value.
Item {
    id: root
    property var controller: null
    readonly property int actionsHeight: 24
    readonly property bool newestFirst: controller ? controller.mostRecentFirst : true
    // Whether the list follows new values (it shows the end where they arrive).
    property bool following: true
    // The entry to keep at the top once the timestamps are shown or hidden.
    property int anchorIndex: -1
    implicitWidth: 200
    implicitHeight: 290

    function scrollToNewest() {
        if (root.newestFirst)
            list.positionViewAtBeginning()
        else
            list.positionViewAtEnd()
    }

    SortFilterDateOrder {
        id: ordered
        sourceModel: root.controller ? root.controller.history : null
        mostRecentFirst: root.newestFirst
    }
    // Why the last download wrote nothing (empty once a download is asked again).
    property string downloadError: ""
    Connections {
        target: root.controller
        function onValueReceived() { if (root.following) Qt.callLater(root.scrollToNewest) }
        function onHistoryDownloadFailed(reason) { root.downloadError = reason }
    }

    Row {
        height: root.actionsHeight; spacing: 4
        S.ToggleFilterDark {
            objectName: "orderToggle"
            width: 20; height: 16; anchors.verticalCenter: parent.verticalCenter
            text: root.newestFirst ? OmbarbeloFont.iconOrderOld : OmbarbeloFont.iconOrderNew
            checked: root.newestFirst
            onToggled: {
                if (root.controller) root.controller.updateMostRecentFirst(checked)
                checked = Qt.binding(() => root.newestFirst)
                root.following = true
                Qt.callLater(root.scrollToNewest)
            }
            ZkSharedTooltip.visible: hovered; ZkSharedTooltip.delay: 300; ZkSharedTooltip.horizontalAlignment: Qt.AlignRight; ZkSharedTooltip.horizontalAlignmentOffset: 6
            ZkSharedTooltip.verticalAlignment: Qt.AlignBottom; ZkSharedTooltip.verticalAlignmentOffset: 6
            ZkSharedTooltip.text: checked ? qsTr("Show newest first") : qsTr("Show oldest first")
        }
        S.ToggleToolboxDark {
            objectName: "timestampsToggle"
            width: 20; height: 16; anchors.verticalCenter: parent.verticalCenter
            text: OmbarbeloFont.iconClock
            checked: root.controller ? root.controller.showTimestamps : true
            onToggled: {
                root.anchorIndex = list.indexAt(10, list.contentY)
                if (root.anchorIndex < 0)
                    root.anchorIndex = list.indexAt(10, list.contentY + list.spacing)
                if (root.controller) root.controller.updateShowTimestamps(checked)
                checked = Qt.binding(() => root.controller ? root.controller.showTimestamps : true)
            }
            ZkSharedTooltip.visible: hovered; ZkSharedTooltip.delay: 300; ZkSharedTooltip.horizontalAlignment: Qt.AlignRight; ZkSharedTooltip.horizontalAlignmentOffset: 6
            ZkSharedTooltip.verticalAlignment: Qt.AlignBottom; ZkSharedTooltip.verticalAlignmentOffset: 6
            ZkSharedTooltip.text: checked ? qsTr("Show timestamps") : qsTr("Hide timestamps")
        }
    }
    Row {
        anchors.right: parent.right; height: root.actionsHeight; spacing: 4
        S.ButtonIconDark {
            objectName: "downloadButton"
            width: 20; height: 16; anchors.verticalCenter: parent.verticalCenter
            text: OmbarbeloFont.iconDownload
            enabled: root.controller ? root.controller.history.count > 0 : false
            onClicked: {
                root.downloadError = ""
                root.controller.downloadHistory()
            }
            ZkSharedTooltip.visible: hovered; ZkSharedTooltip.delay: 300; ZkSharedTooltip.horizontalAlignment: Qt.AlignRight; ZkSharedTooltip.horizontalAlignmentOffset: 6
            ZkSharedTooltip.verticalAlignment: Qt.AlignBottom; ZkSharedTooltip.verticalAlignmentOffset: 6
            ZkSharedTooltip.text: qsTr("Download...")
        }
        S.ButtonIconDark {
            objectName: "clearButton"
            width: 20; height: 16; anchors.verticalCenter: parent.verticalCenter
            text: OmbarbeloFont.iconClear
            onClicked: root.controller.clearHistory()
            ZkSharedTooltip.visible: hovered; ZkSharedTooltip.delay: 300; ZkSharedTooltip.horizontalAlignment: Qt.AlignRight; ZkSharedTooltip.horizontalAlignmentOffset: 6
            ZkSharedTooltip.verticalAlignment: Qt.AlignBottom; ZkSharedTooltip.verticalAlignmentOffset: 6
            ZkSharedTooltip.text: qsTr("Clear")
        }
    }
    Text {
        id: downloadErrorText
        objectName: "downloadError"
        visible: root.downloadError.length > 0
        y: root.actionsHeight + 2; width: parent.width
        text: qsTr("The history could not be written: %1").arg(root.downloadError)
        wrapMode: Text.Wrap
        color: "#ff6b5b"; font.family: "Asap"; font.pixelSize: 12
    }
    ListView {
        id: list
        objectName: "historyList"
        readonly property real listTop: root.actionsHeight + 4 + (downloadErrorText.visible ? downloadErrorText.implicitHeight + 4 : 0)
        y: listTop; width: parent.width
        height: Math.min(contentHeight, root.height - listTop)
        clip: true; spacing: 14
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: ordered
        T.ScrollBar.vertical: S.Scrollbar { policy: list.contentHeight > list.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff }
        onModelChanged: positionViewAtBeginning()
        onContentYChanged: root.following = root.newestFirst ? atYBeginning : atYEnd
        onContentHeightChanged: {
            if (root.anchorIndex >= 0) {
                positionViewAtIndex(root.anchorIndex, ListView.Beginning)
                root.anchorIndex = -1
            }
        }
        delegate: HistoryValue {
            width: ListView.view.width
            observedValue: model.qtObject
            showTimestamps: root.controller ? root.controller.showTimestamps : true
            onClicked: (x, y) => {
                if (observedValue && typeof observedValue.value === "string" && observedValue.value.length > 0) {
                    ArbeloUtils.copyTextToClipboard(observedValue.value)
                    const at = mapToItem(root, x, y)
                    historyCopied.x = at.x + 10
                    historyCopied.y = at.y + 10
                    historyCopied.start()
                }
            }
        }
    }
    // "COPIED" beside the click on the entry that was copied.
    CopyFeedback {
        id: historyCopied
        objectName: "historyCopyFeedback"
        z: 10
    }
}
