import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Text 1.0
import Arbelo.SystemView

// A rich-text note: its background and border in the theme's document colours, the text edited in
// place (the palette styles it through the area's rich-text handler). A link let go anywhere on it
// ends on its input "text", whose connection point shows while it is linked, the note or the point
// hovered, the note selected, or a link it takes over it.
BasicToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    cornerRadius: 8
    // The note draws its own background and border: the base's are switched off.
    color: "transparent"
    borderVisible: false
    borderWidth: 0
    borderColor: "transparent"
    allowsHorizontalResizing: true
    allowsVerticalResizing: true
    readonly property bool showsFill: controller ? controller.fillColor !== -1 && controller.fillOpacity > 0 : false
    readonly property bool showsBorder: controller ? controller.borderColor !== -1 && controller.borderWidth > 0 : false
    implicitWidth: 200
    implicitHeight: 180

    // Where a link dragged over the tool ends (the connection point of its "text" input),
    // and whether the link over it is one the tool takes.
    readonly property alias destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // Whether the tool takes the link over it.
        // The connection point the link over the tool ends on.
        readonly property Item destination: inputPoint
        readonly property bool containsValidDrag: containsDrag || (!!inputPoint && inputPoint.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!inputPoint && !!inputPoint.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, inputPoint.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }

    // The input's connection point, on the middle of the left edge, held by the item (the frame
    // makes none for it).
    readonly property bool hostsIOs: true
    IOConnectionPoint {
        id: inputPoint
        forceContainsValidDragFeedback: linkDrop.containsDrag
        instance: root.instance
        io: root.controller ? root.controller.input : null
        zoom: root.zoom
        visible: !!io && (io.hasLinks || root.hovered || pointHover.hovered || root.selected || linkDrop.containsValidDrag)
        // (the point straddles the edge: it stays shown while the pointer is on its outer half)
        HoverHandler { id: pointHover }
    }

    onControllerChanged: {
        if (!controller)
            return
        controller.textArea = area.textArea
        controller.documentHandler = area.documentHandler
    }

    Rectangle {
        objectName: "noteBackground"
        anchors.fill: parent
        radius: root.cornerRadius
        visible: root.showsFill || root.showsBorder
        color: root.showsFill ? SystemViewTheme.colorWithOpacity(root.controller.fillColor, root.controller.fillOpacity, SystemViewTheme.palette)
                              : "transparent"
        // At least one pixel on screen however far the view is zoomed out.
        border.width: !root.showsBorder ? 0
                      : root.zoom > 1 ? root.controller.borderWidth
                      : Math.max(root.controller.borderWidth, Math.ceil(1 / Math.max(root.zoom, 0.01)))
        border.color: root.showsBorder ? SystemViewTheme.colorWithOpacity(root.controller.borderColor, 1.0, SystemViewTheme.palette)
                                       : "transparent"
    }
    Rectangle {
        objectName: "noteSelection"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        visible: root.selected
        border.width: root.zoom > 0.66 ? 3 : Math.ceil(2 / Math.max(root.zoom, 0.01))
        border.color: SystemViewTheme.palette.selectionColor
    }
    Item {
        anchors { fill: parent; leftMargin: 12; topMargin: 12; bottomMargin: 12 }
        clip: !area.isEmpty
        Rectangle {
            anchors.fill: area
            color: S.ArbeloUISketchTheme.ombGreyGrey3InspectorHover; opacity: 0.25
            visible: hover.hovered && !area.textArea.activeFocus
        }
        HoverHandler { id: hover }
        CustomRichTextArea {
            id: area
            objectName: "noteText"
            anchors { fill: parent; rightMargin: 12 }
            text: root.controller ? root.controller.text : ""
            locked: root.locked
            placeholderText: root.selected && !root.locked ? qsTr("Write a text") : ""
            verticalAlignment: root.controller ? root.controller.verticalAlignment : Qt.AlignVCenter
            // Dark grey fill, or no fill on the dark theme.
            backgroundIsDark: root.controller
                              ? root.controller.fillColor === 8 || (root.controller.fillColor === -1 && SystemViewTheme.palette.isDark)
                              : false
            // (a colour that reads on the fill as this theme draws it)
            textColor: root.controller ? root.controller.textColorOn(SystemViewTheme.palette, root.controller.fillColor, root.controller.fillOpacity)
                                       : S.ArbeloUISketchTheme.richTextColorBlack
            // The wheel scrolls a note taller than its box while it is selected (or locked and
            // edited); otherwise it goes on to the view.
            wheelScrolls: root.selected || (root.locked && area.hasActiveFocus)
            onEditingFinished: if (root.controller) root.controller.updateText(area.isEmpty ? "" : area.text)
        }
    }
    // The note's palette, whether the note opened it as writing began in it (empty) or the user
    // opened it with the palette button, closes once the user leaves the note (it is neither
    // selected nor written into any more): it acts on this note only, and an open palette would
    // otherwise still change the note while another instance is selected.
    function _closePaletteOnceLeft() {
        if (!root.selected && !area.textArea.activeFocus)
            root.closePalette()
    }
    Connections {
        target: area.textArea
        function onActiveFocusChanged() {
            if (area.textArea.activeFocus) {
                if (root.locked)
                    return
                if (area.isEmpty && root.instance && !SystemViewManager.palettes.contains(root.instance))
                    root.openPalette()
                if (!root.selected)
                    root.selectInstance()
            } else {
                if (root.locked)
                    area.deselect()
                root._closePaletteOnceLeft()
            }
        }
    }
    onSelectedChanged: {
        if (!selected)
            area.deselect()
        root._closePaletteOnceLeft()
    }
    // Escape while writing ends the writing (the text is committed) and closes the note's palette.
    Keys.onEscapePressed: function (event) {
        if (!area.textArea.activeFocus) {
            event.accepted = false
            return
        }
        root.closePalette()
        area.textArea.focus = false
    }
    onLockedChanged: if (locked) root.closePalette()
    Connections {
        target: root.controller
        // (sent by the palette as it closes)
        function onDeselectTextIfNeeded() {
            if (!area.textArea.activeFocus)
                area.deselect()
        }
    }
    Component.onCompleted: area.resetCursorPositionToOrigin()
    Component.onDestruction: {
        root.closePalette()
        if (root.controller)
            root.controller.updateText(area.isEmpty ? "" : area.text, true)
    }
}
