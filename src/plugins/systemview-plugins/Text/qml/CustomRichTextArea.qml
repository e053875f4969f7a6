import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I

// The note's text area: the UI kit's rich-text area with its rich-text handler (shared with the
// palette through the controller), the note's vertical alignment, and a text colour that stays
// readable on a dark background.
I.TextareaRichtextNoscroll {
    id: root
    property bool locked: false
    property bool backgroundIsDark: false
    property int verticalAlignment: Qt.AlignVCenter
    readonly property alias textEdit: root.textArea
    readOnly: locked
    placeholderText: qsTr("Write a text")
    // The note is styled from its palette, not from the shared floating toolbar.
    SharedRichTextToolbar.visible: false

    Binding { target: root.textArea; property: "verticalAlignment"; value: root.verticalAlignment }
    // The text edit moves its laid-out text to a new alignment only when it redraws: a change of
    // the selection colour makes it.
    onVerticalAlignmentChanged: {
        const colour = root.textArea.selectionColor
        root.textArea.selectionColor = Qt.rgba(colour.r, colour.g, colour.b, 0)
        root.textArea.selectionColor = colour
    }
    Binding { target: root.textArea; property: "persistentSelection"; value: true }
    Binding {
        target: root.textArea; property: "color"
        value: root.backgroundIsDark ? S.ArbeloUISketchTheme.richTextColorGrey : "#2A2A2A"
    }
}
