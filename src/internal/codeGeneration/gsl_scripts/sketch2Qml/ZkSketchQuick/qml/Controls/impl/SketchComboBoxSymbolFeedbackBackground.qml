// The feedback background of a combo box: one design symbol per state.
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
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    property alias override_openedBackground: openedInstance.contentItem
    property alias openedBackground_leftPadding: openedInstance.leftPadding
    property alias openedBackground_rightPadding: openedInstance.rightPadding
    property alias openedBackground_topPadding: openedInstance.topPadding
    property alias openedBackground_bottomPadding: openedInstance.bottomPadding
    readonly property bool _disabledShown: control !== null && control.disabledState && disabledInstance.contentItem !== null
    readonly property bool _openedShown: control !== null && control.openedState && openedInstance.contentItem !== null
    readonly property bool _defaultShown: defaultInstance.contentItem !== null && (control === null || control.defaultState || !(_disabledShown || _openedShown))

    implicitWidth: Math.max(defaultInstance.implicitContentWidth, disabledInstance.implicitContentWidth, openedInstance.implicitContentWidth)
    implicitHeight: Math.max(defaultInstance.implicitContentHeight, disabledInstance.implicitContentHeight, openedInstance.implicitContentHeight)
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

    SketchSymbolInstance {
        id: openedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._openedShown
    }
}
