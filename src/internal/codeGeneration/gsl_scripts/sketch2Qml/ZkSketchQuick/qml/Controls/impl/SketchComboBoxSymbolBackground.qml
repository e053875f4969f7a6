// The background of a combo box: one design symbol per state; pressed while open
// shows the opened symbol above the pressed one.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchComboBox control: null
    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_hoveredBackground: hoveredInstance.contentItem
    property alias hoveredBackground_leftPadding: hoveredInstance.leftPadding
    property alias hoveredBackground_rightPadding: hoveredInstance.rightPadding
    property alias hoveredBackground_topPadding: hoveredInstance.topPadding
    property alias hoveredBackground_bottomPadding: hoveredInstance.bottomPadding
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias pressedBackground_leftPadding: pressedInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedInstance.rightPadding
    property alias pressedBackground_topPadding: pressedInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedInstance.bottomPadding
    property alias override_openedBackground: openedInstance.contentItem
    property alias openedBackground_leftPadding: openedInstance.leftPadding
    property alias openedBackground_rightPadding: openedInstance.rightPadding
    property alias openedBackground_topPadding: openedInstance.topPadding
    property alias openedBackground_bottomPadding: openedInstance.bottomPadding
    readonly property bool _hoveredShown: control !== null && control.hoveredState && hoveredInstance.contentItem !== null
    readonly property bool _disabledShown: control !== null && control.disabledState && disabledInstance.contentItem !== null
    readonly property bool _pressedShown: control !== null && control.pressedState && pressedInstance.contentItem !== null
    readonly property bool _openedShown: control !== null && control.openedState && openedInstance.contentItem !== null
    readonly property bool _defaultShown: defaultInstance.contentItem !== null && (control === null || control.defaultState || !(_hoveredShown || _disabledShown || _pressedShown || _openedShown))

    implicitWidth: Math.max(defaultInstance.implicitWidth, hoveredInstance.implicitWidth, disabledInstance.implicitWidth, pressedInstance.implicitWidth, openedInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, hoveredInstance.implicitHeight, disabledInstance.implicitHeight, pressedInstance.implicitHeight, openedInstance.implicitHeight)

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._defaultShown
    }

    SketchSymbolInstance {
        id: hoveredInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._hoveredShown
    }

    SketchSymbolInstance {
        id: disabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._disabledShown
    }

    SketchSymbolInstance {
        id: pressedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._pressedShown
    }

    SketchSymbolInstance {
        id: openedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._openedShown
    }
}
