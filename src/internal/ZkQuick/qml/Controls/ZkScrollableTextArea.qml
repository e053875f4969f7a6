import QtQuick
import ZkQuick 1.0
import ZkQuick.Controls 1.0

// A ZkTextArea inside a ZkScrollView; the area's API is passed through.
ZkScrollView {
    id: control

    readonly property alias textArea: area
    property bool enabledScrollProof: enabled
    property alias radius: area.radius
    property alias topLeftRadius: area.topLeftRadius
    property alias topRightRadius: area.topRightRadius
    property alias bottomRightRadius: area.bottomRightRadius
    property alias bottomLeftRadius: area.bottomLeftRadius
    property alias defaultBackgroundColor: area.defaultBackgroundColor
    property alias hoveredBackgroundColor: area.hoveredBackgroundColor
    property alias focusedBackgroundColor: area.focusedBackgroundColor
    property alias disabledBackgroundColor: area.disabledBackgroundColor
    property alias defaultBorderColor: area.defaultBorderColor
    property alias hoveredBorderColor: area.hoveredBorderColor
    property alias focusedBorderColor: area.focusedBorderColor
    property alias disabledBorderColor: area.disabledBorderColor
    property alias defaultBorderWidth: area.defaultBorderWidth
    property alias hoveredBorderWidth: area.hoveredBorderWidth
    property alias focusedBorderWidth: area.focusedBorderWidth
    property alias disabledBorderWidth: area.disabledBorderWidth
    property alias text: area.text
    property alias textFormat: area.textFormat
    property alias renderType: area.renderType
    property alias activeFocusOnPress: area.activeFocusOnPress
    property alias selectByMouse: area.selectByMouse
    property alias selectByKeyboard: area.selectByKeyboard
    property alias selectionStart: area.selectionStart
    property alias selectionEnd: area.selectionEnd
    property alias selectionColor: area.selectionColor
    property alias selectedText: area.selectedText
    property alias selectedTextColor: area.selectedTextColor
    property alias placeholderText: area.placeholderText
    property alias placeholderTextColor: area.placeholderTextColor
    property alias placeholderTextFont: area.placeholderTextFont
    property alias length: area.length
    property alias maximumLength: area.maximumLength
    property alias lineCount: area.lineCount
    property alias defaultTextColor: area.defaultTextColor
    property alias hoveredTextColor: area.hoveredTextColor
    property alias focusedTextColor: area.focusedTextColor
    property alias disabledTextColor: area.disabledTextColor
    property alias readOnly: area.readOnly
    property alias wrapMode: area.wrapMode
    property alias cursorPosition: area.cursorPosition
    property alias tabChangesFocus: area.tabChangesFocus
    property alias leftPaddingText: area.leftPadding
    property alias rightPaddingText: area.rightPadding
    property alias topPaddingText: area.topPadding
    property alias bottomPaddingText: area.bottomPadding

    signal pressAndHold(MouseEvent event)
    signal pressed(MouseEvent event)
    signal released(MouseEvent event)
    signal editingFinished()
    signal linkActivated(string link)
    signal linkHovered(string link)

    function clear() { area.clear() }
    function cut() { area.cut() }
    function copy() { area.copy() }
    function paste() { area.paste() }
    function remove(start, end) { area.remove(start, end) }
    function select(start, end) { area.select(start, end) }
    function selectAll() { area.selectAll() }
    function selectWord() { area.selectWord() }
    function deselect() { area.deselect() }

    enabled: area.maximumLength !== 0
    onActiveFocusChanged: if (activeFocus) area.forceActiveFocus()

    ZkTextArea {
        id: area
        enabled: control.enabledScrollProof
        font: control.font
        height: Math.max(control.height, implicitHeight)
        onPressAndHold: (event) => control.pressAndHold(event)
        onPressed: (event) => control.pressed(event)
        onReleased: (event) => control.released(event)
        onEditingFinished: control.editingFinished()
        onLinkActivated: (link) => control.linkActivated(link)
        onLinkHovered: (link) => control.linkHovered(link)
    }

    // A wrapping area is as wide as the view; without wrapping it keeps its own width rule, which
    // leaves room for the placeholder of an empty area.
    Binding {
        target: area
        property: "implicitWidth"
        value: control.width
        when: area.wrapMode !== TextEdit.NoWrap
        restoreMode: Binding.RestoreBindingOrValue
    }
}
