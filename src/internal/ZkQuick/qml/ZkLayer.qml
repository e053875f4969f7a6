import QtQuick
import ZkQuick 1.0

// Overlay layer placed once over a window's content. Opened popups (ZkPopupBase) move into it;
// while the popup shown last is modal, the layer dims the window with that popup's layerColor,
// swallows pointer and wheel events, and closes the popup on an outside tap when it allows it.
// Disabling the layer closes every popup it shows.
Rectangle {
    id: root

    property Item currentLayerContent: null
    property int animationDuration: 250
    property var _contentItems: []

    readonly property bool _currentContentIsModal: currentLayerContent !== null && currentLayerContent.isModal === true

    objectName: "overlayLayer"
    color: "transparent"

    function addContentItem(item) {
        if (!item)
            return
        _contentItems.push(item)
        currentLayerContent = item
    }

    function removeContentItem(item) {
        const index = _contentItems.indexOf(item)
        if (index >= 0)
            _contentItems.splice(index, 1)
        currentLayerContent = _contentItems.length > 0 ? _contentItems[_contentItems.length - 1] : null
    }

    function _dismissCurrentContent() {
        if (currentLayerContent && currentLayerContent.dismissOnOutsideTap)
            currentLayerContent.close()
    }

    onEnabledChanged: {
        if (enabled)
            return
        const items = _contentItems.slice()
        for (let i = items.length - 1; i >= 0; --i)
            items[i].close()
    }

    states: State {
        name: "StateShowContent"
        when: root._currentContentIsModal
        PropertyChanges {
            target: root
            color: root.currentLayerContent && root.currentLayerContent.layerColor !== undefined
                   ? root.currentLayerContent.layerColor : "#99000000"
        }
    }

    transitions: Transition {
        ColorAnimation {
            duration: root.animationDuration
            easing.type: Easing.InOutQuad
        }
    }

    ZkTapHandler {
        enabled: root._currentContentIsModal
        onTapped: root._dismissCurrentContent()
    }

    // Visible only while enabled, so that it never sets the arrow cursor over the items below.
    MouseArea {
        anchors.fill: parent
        enabled: root._currentContentIsModal
        visible: enabled
        onClicked: root._dismissCurrentContent()
        onWheel: (wheel) => { wheel.accepted = true }
    }
}
