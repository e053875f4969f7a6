import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0
import ZkQuick.Controls 1.0

// A wrapping ZkTextField inside a ZkScrollView that keeps the cursor visible; Up and Down move
// the cursor a line (with Shift they extend the selection). The field's API is passed through.
ZkScrollView {
    id: control

    readonly property alias textField: field
    property real radius: 3
    property real topLeftRadius: NaN
    property real topRightRadius: NaN
    property real bottomRightRadius: NaN
    property real bottomLeftRadius: NaN
    property color defaultBackgroundColor: "#E4E4E4"
    property color hoveredBackgroundColor: defaultBackgroundColor
    property color focusedBackgroundColor: "white"
    property color disabledBackgroundColor: defaultBackgroundColor
    property color defaultBorderColor: defaultBackgroundColor
    property color hoveredBorderColor: hoveredBackgroundColor
    property color focusedBorderColor: focusedBackgroundColor
    property color disabledBorderColor: disabledBackgroundColor
    property real defaultBorderWidth: 0
    property real hoveredBorderWidth: defaultBorderWidth
    property real focusedBorderWidth: defaultBorderWidth
    property real disabledBorderWidth: defaultBorderWidth
    property alias readonly: field.readOnly
    property alias text: field.text
    property alias wrapMode: field.wrapMode
    property alias horizontalAlignment: field.horizontalAlignment
    property alias verticalAlignment: field.verticalAlignment
    property alias placeholderText: field.placeholderText
    property alias placeholderTextColor: field.placeholderTextColor
    property alias placeholderTextFont: field.placeholderTextFont
    property alias acceptableInput: field.acceptableInput
    property alias autoScroll: field.autoScroll
    property alias canPaste: field.canPaste
    property alias canRedo: field.canRedo
    property alias canUndo: field.canUndo
    property alias cursorPosition: field.cursorPosition
    property alias cursorVisible: field.cursorVisible
    property alias displayText: field.displayText
    property alias echoMode: field.echoMode
    property alias inputMask: field.inputMask
    property alias inputMethodComposing: field.inputMethodComposing
    property alias length: field.length
    property alias maximumLength: field.maximumLength
    property alias mouseSelectionMode: field.mouseSelectionMode
    property alias overwriteMode: field.overwriteMode
    property alias preeditText: field.preeditText
    property alias renderType: field.renderType
    property alias selectByMouse: field.selectByMouse
    property alias selectedText: field.selectedText
    property alias selectedTextColor: field.selectedTextColor
    property alias selectionColor: field.selectionColor
    property alias selectionEnd: field.selectionEnd
    property alias selectionStart: field.selectionStart
    property alias validator: field.validator
    property alias edited: field.edited
    property alias selectAllOnActiveFocus: field.selectAllOnActiveFocus
    property alias defaultTextColor: field.defaultTextColor
    property alias hoveredTextColor: field.hoveredTextColor
    property alias focusedTextColor: field.focusedTextColor
    property alias disabledTextColor: field.disabledTextColor

    readonly property string stateName: !enabled ? "disabled" : activeFocus ? "focused" : hovered ? "hovered" : "default"

    signal pressAndHold(MouseEvent event)
    signal pressed(MouseEvent event)
    signal released(MouseEvent event)
    signal clicked(MouseEvent event)
    signal doubleClicked(MouseEvent event)
    signal accepted()
    signal editingFinished()
    signal textEdited()

    function clear() { field.clear() }
    function cut() { field.cut() }
    function copy() { field.copy() }
    function paste() { field.paste() }
    function remove(start, end) { field.remove(start, end) }
    function select(start, end) { field.select(start, end) }
    function selectAll() { field.selectAll() }
    function selectWord() { field.selectWord() }
    function deselect() { field.deselect() }

    implicitWidth: 150
    implicitHeight: 25
    scrollBarHorizontalPolicy: T.ScrollBar.AlwaysOff
    contentWidth: availableWidth
    contentHeight: field.height

    // Keeps the cursor rectangle inside the view.
    function _ensureCursorVisible() {
        const flickable = contentItem
        if (!flickable || flickable.contentY === undefined)
            return
        const rect = field.cursorRectangle
        if (flickable.contentY + field.topPadding > rect.y)
            flickable.contentY = rect.y - field.topPadding
        else if (flickable.contentY + availableHeight - field.bottomPadding < rect.y + rect.height)
            flickable.contentY = rect.y + rect.height + field.bottomPadding - availableHeight
    }

    // Moves the cursor one line up (-1) or down (+1); with Shift, extends the selection.
    function _moveLine(direction, extend) {
        const rect = field.cursorRectangle
        const target = Math.max(0, Math.min(field.length, field.positionAt(rect.x, rect.y + direction * rect.height)))
        if (!extend) {
            field.cursorPosition = target
            return
        }
        if (direction > 0) {
            if (field.cursorPosition === field.selectionEnd)
                field.select(field.selectionStart, target)
            else
                field.select(field.selectionEnd, target)
        } else {
            if (field.cursorPosition === field.selectionStart)
                field.select(field.selectionEnd, target)
            else
                field.select(field.selectionStart, target)
        }
    }

    ZkTextField {
        id: field
        width: control.availableWidth
        height: Math.max(control.availableHeight, implicitHeight)
        implicitHeight: contentHeight + topPadding + bottomPadding
        topPadding: 4
        bottomPadding: 4
        leftPadding: 6
        rightPadding: control.verticalScrollBar.visible ? control.verticalScrollBar.width + 3 : 6
        wrapMode: TextInput.Wrap
        verticalAlignment: TextInput.AlignTop
        hoverEnabled: control.hoverEnabled
        background: null
        onCursorRectangleChanged: control._ensureCursorVisible()
        onPressAndHold: (event) => control.pressAndHold(event)
        onPressed: (event) => control.pressed(event)
        onReleased: (event) => control.released(event)
        onClicked: (event) => control.clicked(event)
        onDoubleClicked: (event) => control.doubleClicked(event)
        onAccepted: control.accepted()
        onEditingFinished: control.editingFinished()
        onTextEdited: control.textEdited()
        Keys.onDownPressed: (event) => control._moveLine(1, event.modifiers & Qt.ShiftModifier)
        Keys.onUpPressed: (event) => control._moveLine(-1, event.modifiers & Qt.ShiftModifier)
    }

    background: ZkRectangle {
        color: control[control.stateName + "BackgroundColor"]
        border.color: control[control.stateName + "BorderColor"]
        border.width: control[control.stateName + "BorderWidth"]
        radius: control.radius
        topLeftRadius: isNaN(control.topLeftRadius) ? control.radius : control.topLeftRadius
        topRightRadius: isNaN(control.topRightRadius) ? control.radius : control.topRightRadius
        bottomRightRadius: isNaN(control.bottomRightRadius) ? control.radius : control.bottomRightRadius
        bottomLeftRadius: isNaN(control.bottomLeftRadius) ? control.radius : control.bottomLeftRadius
    }
}
