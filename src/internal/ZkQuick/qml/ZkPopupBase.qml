import QtQuick
import ZkQuick 1.0

// Base of the toolkit's popups. Opening moves the popup into the nearest layer (an item named
// layerObjectName among the data children of the popup or one of its ancestors, normally a
// ZkLayer) and keeps it where it was in its former parent while that parent or an ancestor moves
// or scales; it can be flipped and clamped inside the layer. Closing moves it back.
FocusScope {
    id: root

    default property alias popupData: contentArea.data
    property color layerColor: "#99000000"
    property string layerObjectName: "overlayLayer"
    property bool isModal: true
    property bool dismissOnOutsideTap: true
    property bool isOpened: false
    property int animationDuration: 250
    property bool keepRelativePositionToInitialParent: true
    property bool reparentToInitialParentWhenClosed: keepRelativePositionToInitialParent
    property bool forceActiveFocusWhenOpened: isModal
    property bool automaticallyOpenWhenCompleted: false
    readonly property alias containsMouse: contentArea.containsMouse
    property bool keepPopupInsideParentLayer: false
    property real margins: 0
    property bool allowHorizontalFlip: false
    property bool allowVerticalFlip: false
    property bool isFollowingMouse: false

    // Saved when opened.
    property Item _previousParent: null
    property real _previousX: 0
    property real _previousY: 0
    property bool _keepRelativePosition: false
    property bool _reparentWhenClosed: false

    signal opened()
    signal closed()

    opacity: isOpened ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        enabled: root.animationDuration > 0
        NumberAnimation { duration: root.animationDuration }
    }

    function findLayerRootByObjectName(startingObject, layerObjectName) {
        for (let object = startingObject; object; object = object.parent) {
            const children = object.data
            if (!children)
                continue
            for (let i = 0; i < children.length; ++i) {
                if (children[i] && children[i].objectName === layerObjectName)
                    return children[i]
            }
        }
        return null
    }

    function updatePreviousPosition(x, y) {
        if (!isOpened)
            return
        _previousX = x
        _previousY = y
    }

    // Visible length of a segment [start, start + size] inside [0, limit].
    function _visibleLength(start, size, limit) {
        return Math.min(start + size, limit) - Math.max(0, start)
    }

    // Position along one axis: the saved position mapped from the former parent into the layer,
    // then flipped and clamped when asked.
    function _position(horizontal) {
        const former = _previousParent
        const saved = horizontal ? _previousX : _previousY
        if (!former)
            return saved
        for (let item = former; item; item = item.parent) {
            // read so that the binding follows every ancestor's position and scale
            item.x; item.y; item.scale
        }
        const layer = parent
        if (!layer)
            return saved
        const mapped = former.mapToItem(layer, _previousX, _previousY)
        let value = horizontal ? mapped.x : mapped.y
        if (!keepPopupInsideParentLayer)
            return value
        const size = horizontal ? width * scale : height * scale
        const limit = horizontal ? layer.width : layer.height
        const flip = horizontal ? allowHorizontalFlip : allowVerticalFlip
        if (flip && (value < 0 || value + size > limit)) {
            const sceneRect = former.mapFromItem(null, Qt.rect(0, 0, horizontal ? size : 1, horizontal ? 1 : size))
            const mappedSize = horizontal ? sceneRect.width : sceneRect.height
            let flipped
            if (isFollowingMouse) {
                const mouse = ZkQmlUtils.mousePosition(former)
                flipped = 2 * (horizontal ? mouse.x : mouse.y) - saved - mappedSize
            } else {
                flipped = (horizontal ? former.width : former.height) - saved - mappedSize
            }
            const flippedMapped = horizontal ? former.mapToItem(layer, flipped, _previousY).x
                                             : former.mapToItem(layer, _previousX, flipped).y
            if (_visibleLength(flippedMapped, size, limit) > _visibleLength(value, size, limit))
                value = flippedMapped
        }
        return Math.max(margins, Math.min(value, limit - margins - size))
    }

    function open() {
        if (isOpened)
            return
        _previousParent = parent
        _previousX = x
        _previousY = y
        _keepRelativePosition = keepRelativePositionToInitialParent
        _reparentWhenClosed = reparentToInitialParentWhenClosed
        const layer = findLayerRootByObjectName(root, layerObjectName)
        parent = layer
        if (_previousParent && layer && keepRelativePositionToInitialParent) {
            x = Qt.binding(function() { return root._position(true) })
            y = Qt.binding(function() { return root._position(false) })
        }
        isOpened = true
        if (parent && typeof parent.addContentItem === "function")
            parent.addContentItem(root)
        if (forceActiveFocusWhenOpened)
            forceActiveFocus()
        opened()
    }

    function close() {
        if (!isOpened)
            return
        if (parent && typeof parent.removeContentItem === "function")
            parent.removeContentItem(root)
        isOpened = false
        x = x
        y = y
        if (_reparentWhenClosed) {
            parent = _previousParent
            _previousParent = null
            if (_keepRelativePosition) {
                x = _previousX
                y = _previousY
            }
        }
        closed()
    }

    Component.onCompleted: {
        if (automaticallyOpenWhenCompleted)
            open()
    }

    Item {
        anchors.fill: parent

        MouseArea {
            id: contentArea
            anchors.fill: parent
            hoverEnabled: root.enabled
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
}
