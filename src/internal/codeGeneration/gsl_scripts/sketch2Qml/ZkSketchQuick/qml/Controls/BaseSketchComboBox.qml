// Base of the generated combo boxes: the runtime's combo box with its state flags, a formatted
// display text and default rows; background, indicator, content and popup come from the
// generated component (or the standard popup of SketchComboBox).
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

SketchQuickComboBox {
    id: control

    property string placeholderText: qsTr("Select")
    property int indicatorAnimationDurationInMilliseconds: 100
    property int itemHeight: height
    property alias override_textfield: control.contentItem
    property alias override_popupItem: control.delegate

    readonly property bool defaultState: enabled && !down && !pressed && !hovered
    readonly property bool hoveredState: enabled && !down && !pressed && hovered
    readonly property bool pressedState: enabled && pressed
    readonly property bool disabledState: !enabled
    readonly property bool openedState: enabled && down

    // Formats the displayed texts (the display text and every default row).
    function prettyPrint(text) {
        return text;
    }

    // Whether a row is the current one; overridden to match rows by value.
    function isCurrentIndex(index, value) {
        return index === currentIndex;
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    hoverEnabled: true
    selectTextByMouse: true
    displayText: prettyPrint(currentText)
    background: null
    indicator: null
    contentItem: null
    popup: null

    delegate: T.ItemDelegate {
        id: row

        required property int index
        required property var model
        required property var modelData

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding,
                                 implicitIndicatorHeight + topPadding + bottomPadding)
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
        text: control.prettyPrint(control.textRole
                                  ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                                  : modelData)

        background: Rectangle {
            color: "white"
            opacity: 0.5
            visible: row.pressed
        }
        contentItem: Text {
            font: row.font
            text: row.text
            leftPadding: 6
            rightPadding: 6
        }
    }
}
