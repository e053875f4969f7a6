import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A check box with colours per state for its box, border, text and indicator, and the kit's check
// mark.
T.CheckBox {
    id: root

    property bool activeFocusOnPress: false
    property color defaultBackgroundColor: ArbeloTheme.grey1
    property color hoveredBackgroundColor: ArbeloTheme.grey3
    property color pressedBackgroundColor: ArbeloTheme.grey4
    property color checkedBackgroundColor: ArbeloTheme.orange2
    property color disabledBackgroundColor: ArbeloTheme.grey2
    property color defaultBorderColor: ArbeloTheme.grey5
    property color hoveredBorderColor: defaultBorderColor
    property color pressedBorderColor: defaultBorderColor
    property color checkedBorderColor: checkedBackgroundColor
    property color disabledBorderColor: ArbeloTheme.grey4
    property color defaultTextColor: ArbeloTheme.ombcolorTextEdited
    property color hoveredTextColor: defaultTextColor
    property color pressedTextColor: defaultTextColor
    property color checkedTextColor: defaultTextColor
    property color disabledTextColor: ArbeloTheme.grey5
    property color indicatorColor: ArbeloTheme.white
    property real borderWidth: 1
    property real indicatorSize: 16
    readonly property string stateName: !enabled ? "disabled" : down ? "pressed" : checked ? "checked" : hovered ? "hovered" : "default"

    focusPolicy: activeFocusOnPress ? Qt.StrongFocus : Qt.TabFocus
    hoverEnabled: true
    spacing: 6
    font: ArbeloTheme.labelTextFont
    implicitWidth: implicitIndicatorWidth + (text.length > 0 ? spacing + implicitContentWidth : 0) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + topPadding + bottomPadding

    indicator: ZkRectangle {
        objectName: "box"
        implicitWidth: root.indicatorSize
        implicitHeight: root.indicatorSize
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        radius: 2
        color: root[root.stateName + "BackgroundColor"]
        border.color: root[root.stateName + "BorderColor"]
        border.width: root.borderWidth
        antialiasing: UISettings.antialiasing

        Image {
            objectName: "checkMark"
            anchors.centerIn: parent
            width: parent.width - 4
            height: parent.height - 4
            sourceSize: Qt.size(width, height)
            source: "qrc:/resources/svg/checkbox/valid.svg"
            visible: root.checkState === Qt.Checked
        }
        Rectangle {
            objectName: "partialMark"
            anchors.centerIn: parent
            width: parent.width / 2
            height: 2
            color: root.indicatorColor
            visible: root.checkState === Qt.PartiallyChecked
        }
    }

    contentItem: Text {
        leftPadding: root.indicatorSize + root.spacing
        text: root.text
        font: root.font
        color: root[root.stateName + "TextColor"]
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: text.length > 0
    }
}
