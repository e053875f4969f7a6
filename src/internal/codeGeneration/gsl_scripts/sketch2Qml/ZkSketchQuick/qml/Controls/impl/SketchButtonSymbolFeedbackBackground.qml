// The feedback background of a push button: one design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchButton control: null
    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    readonly property bool _disabledShown: control !== null && control.disabledState && disabledInstance.contentItem !== null
    readonly property bool _defaultShown: defaultInstance.contentItem !== null && (control === null || control.defaultState || !(_disabledShown))

    implicitWidth: Math.max(defaultInstance.implicitWidth, disabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, disabledInstance.implicitHeight)
    visible: control !== null && (!control.flat || control.down || control.hovered || !control.enabled)

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._defaultShown
    }

    SketchSymbolInstance {
        id: disabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._disabledShown
    }
}
