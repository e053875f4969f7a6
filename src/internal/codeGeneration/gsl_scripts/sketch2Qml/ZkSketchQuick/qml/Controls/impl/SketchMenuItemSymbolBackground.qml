// The background of a menu item: one design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchMenuItem control: null
    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_activeBackground: activeInstance.contentItem
    property alias activeBackground_leftPadding: activeInstance.leftPadding
    property alias activeBackground_rightPadding: activeInstance.rightPadding
    property alias activeBackground_topPadding: activeInstance.topPadding
    property alias activeBackground_bottomPadding: activeInstance.bottomPadding
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias pressedBackground_leftPadding: pressedInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedInstance.rightPadding
    property alias pressedBackground_topPadding: pressedInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedInstance.bottomPadding
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    readonly property bool _activeShown: control !== null && control.activeState && activeInstance.contentItem !== null
    readonly property bool _pressedShown: control !== null && control.pressedState && pressedInstance.contentItem !== null
    readonly property bool _disabledShown: control !== null && control.disabledState && disabledInstance.contentItem !== null
    readonly property bool _defaultShown: defaultInstance.contentItem !== null && (control === null || control.defaultState || !(_activeShown || _pressedShown || _disabledShown))

    implicitWidth: Math.max(defaultInstance.implicitWidth, activeInstance.implicitWidth, pressedInstance.implicitWidth, disabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, activeInstance.implicitHeight, pressedInstance.implicitHeight, disabledInstance.implicitHeight)

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._defaultShown
    }

    SketchSymbolInstance {
        id: activeInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._activeShown
    }

    SketchSymbolInstance {
        id: pressedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._pressedShown
    }

    SketchSymbolInstance {
        id: disabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._disabledShown
    }
}
