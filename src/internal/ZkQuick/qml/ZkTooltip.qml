import QtQuick
import ZkQuick 1.0

// A delayed, non-interactive popup showing a text: it opens `delay` ms after tooltipVisible
// becomes true and closes `timeout` ms after it becomes false. Shown only inside a ZkLayer.
ZkPopupBase {
    id: root

    property real maximumWidth: Number.MAX_VALUE
    property real maximumHeight: Number.MAX_VALUE
    property bool tooltipVisible: false
    property int delay: 500
    property int timeout: 100

    property alias text: label.text
    property alias font: label.font
    property alias textColor: label.color
    property alias maximumLineCount: label.maximumLineCount
    property alias elide: label.elide
    property alias wrapMode: label.wrapMode
    property alias textMargin: label.padding

    property alias color: background.color
    property alias fuzzyRadius: background.fuzzyRadius
    property alias fuzzyColor: background.fuzzyColor
    property alias topLeftRadius: background.topLeftRadius
    property alias topRightRadius: background.topRightRadius
    property alias bottomLeftRadius: background.bottomLeftRadius
    property alias bottomRightRadius: background.bottomRightRadius
    property color borderColor: "black"
    property real borderWidth: 0

    readonly property bool _parentIsLayer: parent !== null && String(parent).startsWith("ZkLayer")

    enabled: false
    isModal: false
    dismissOnOutsideTap: false
    forceActiveFocusWhenOpened: false
    automaticallyOpenWhenCompleted: false
    visible: opacity > 0 && _parentIsLayer

    implicitWidth: Math.min(label.implicitWidth, maximumWidth,
                            _parentIsLayer && parent ? parent.width - 2 * margins : Number.MAX_VALUE)
    implicitHeight: Math.min(label.implicitHeight, maximumHeight,
                             _parentIsLayer && parent ? parent.height - 2 * margins : Number.MAX_VALUE)

    function forceClose() {
        if (!isOpened)
            return
        openTimer.stop()
        closeTimer.stop()
        const duration = animationDuration
        animationDuration = 0
        close()
        animationDuration = duration
    }

    function _prepareToOpen() {
        openTimer.stop()
        closeTimer.stop()
        if (!isOpened)
            openTimer.start()
    }

    function _prepareToClose() {
        openTimer.stop()
        closeTimer.stop()
        if (isOpened)
            closeTimer.start()
    }

    onTooltipVisibleChanged: tooltipVisible ? _prepareToOpen() : _prepareToClose()

    Timer {
        id: openTimer
        interval: root.delay
        onTriggered: if (!root.isOpened) root.open()
    }

    Timer {
        id: closeTimer
        interval: root.timeout
        onTriggered: if (root.isOpened) root.close()
    }

    ZkRectangle {
        id: background
        anchors.fill: parent
        color: "#ECECEC"
        fuzzyRadius: 5
        border.width: root.borderWidth
        border.color: root.borderColor
    }

    Text {
        id: label
        anchors.fill: parent
        color: "#3C3C3C"
        font.pixelSize: 12
        font.family: "Helvetica"
        font.italic: true
    }
}
