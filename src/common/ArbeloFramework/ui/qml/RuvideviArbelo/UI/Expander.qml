import QtQuick
import RuvideviArbelo.UI 1.0

// A collapsible section: a header (`headerContent` beside a collapse indicator, and an optional
// "create" button in the header or at the bottom) over its content, opened while `checked`.
// Opening, new content and height changes are animated unless turned off.
Item {
    id: root
    antialiasing: UISettings.antialiasing

    property bool checked: false
    property bool canCreate: false
    property bool isCreateBottom: false
    property bool animateOpening: true
    property bool animateNewContent: true
    property bool animateHeightChanges: true
    property real headerHeight: 32
    property alias headerContent: headerContentArea.data
    default property alias content: contentColumn.data
    property color defaultHeaderColor: ArbeloTheme.listBackground
    property color hoveredHeaderColor: ArbeloTheme.listOver
    property color pressedHeaderColor: ArbeloTheme.listPressed
    property color headerTextColor: ArbeloTheme.listTextNormal
    readonly property real contentHeight: contentColumn.implicitHeight + (createBottomButton.visible ? createBottomButton.height : 0)
    property bool _animateHeight: animateOpening

    signal newContent(bool controlKeyPressed, int button)

    implicitWidth: 240
    implicitHeight: headerHeight + (checked ? contentHeight : 0)
    clip: true

    Behavior on implicitHeight {
        enabled: root._animateHeight
        NumberAnimation { duration: ArbeloTheme.motion.duration.medium; easing.type: Easing.InOutQuad }
    }
    onCheckedChanged: _animateHeight = animateOpening
    onContentHeightChanged: _animateHeight = checked ? animateHeightChanges : animateOpening

    Rectangle {
        id: header
        objectName: "header"
        width: parent.width
        height: root.headerHeight
        color: headerArea.pressed ? root.pressedHeaderColor : headerArea.containsMouse ? root.hoveredHeaderColor : root.defaultHeaderColor

        MouseArea {
            id: headerArea
            objectName: "headerArea"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.checked = !root.checked
        }
        Text {
            id: indicator
            objectName: "indicator"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            font: OmbarbeloFont.font
            text: OmbarbeloFont.iconArrowDown
            color: root.headerTextColor
            rotation: root.checked ? 0 : -90
            Behavior on rotation {
                NumberAnimation { duration: ArbeloTheme.motion.duration.fast }
            }
        }
        Item {
            id: headerContentArea
            anchors.left: indicator.right
            anchors.leftMargin: 8
            anchors.right: createHeaderButton.visible ? createHeaderButton.left : parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
        }
        CreateButton {
            id: createHeaderButton
            objectName: "createHeaderButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: root.canCreate && !root.isCreateBottom
        }
    }

    Column {
        id: contentColumn
        objectName: "contentColumn"
        y: header.height
        width: parent.width
        opacity: root.checked ? 1 : 0
        Behavior on opacity {
            enabled: root.animateNewContent
            NumberAnimation { duration: ArbeloTheme.motion.duration.medium }
        }
    }

    CreateButton {
        id: createBottomButton
        objectName: "createBottomButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: contentColumn.y + contentColumn.implicitHeight
        visible: root.canCreate && root.isCreateBottom && root.checked
    }

    component CreateButton: Text {
        width: 20
        height: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: ArbeloFont.font
        text: ArbeloFont.iconCreate
        color: createArea.pressed ? ArbeloTheme.orange4 : createArea.containsMouse ? ArbeloTheme.orange1 : ArbeloTheme.orange2
        MouseArea {
            id: createArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: (mouse) => root.newContent((mouse.modifiers & Qt.ControlModifier) !== 0, mouse.button)
        }
    }
}
