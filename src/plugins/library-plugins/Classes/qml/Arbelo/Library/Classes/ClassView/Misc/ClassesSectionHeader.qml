import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

// Sticky header of a section in the block list: the kit's header button, framed while the section
// is empty, plain text once it has content. A click on it opens or closes the section; on an
// empty text section (a description) it opens the text, ready for typing. An empty list section
// of an editable element offers its first element with the "+" left of the header, as its rows
// offer the next ones.
Item {
    id: root

    required property string section
    property Classes controller: null
    property var classSection: null
    property bool readOnly: false
    // Whether the section's blocks are shown (the list keeps this).
    property bool open: true
    readonly property bool hasContent: classSection !== null && !classSection.isEmpty
    readonly property bool isTextSection: classSection !== null && classSection.propertyName !== undefined
    readonly property bool canAdd: !readOnly && classSection !== null && !hasContent && !isTextSection

    // The section's own action (through the controller): the text of an empty text section, the
    // first element of an empty list section.
    signal clicked()
    // Opens or closes the section.
    signal toggled()

    function _activate() {
        if (root.isTextSection && !root.hasContent && !root.readOnly)
            root.clicked();
        else if (root.classSection !== null)
            root.toggled();
    }

    objectName: "sectionHeader_" + section
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        color: ArbeloUISketchTheme.white
        visible: root.hasContent
    }

    // A section with content keeps the plain look of a title (a disabled button); a click on it
    // still opens or closes it.
    TapHandler {
        enabled: !button.enabled && root.classSection !== null
        onTapped: root._activate()
    }

    ButtonHeader {
        id: button
        objectName: "sectionHeaderButton"
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.leftMargin: root.controller ? root.controller.documentViewLeftMargin : 48
        anchors.rightMargin: root.controller ? root.controller.documentViewRightMargin : 48
        enabled: !root.readOnly && !root.hasContent
        text: !root.classSection ? qsTr("Invalid section %1").arg(root.section)
              : root.classSection.displayCount ? "%1 (%2)".arg(root.classSection.title).arg(root.classSection.count)
              : root.classSection.title
        onClicked: root._activate()
        Text {
            objectName: "sectionOpenIndicator"
            visible: root.hasContent
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: root.open ? "\u25BE" : "\u25B8"
            font.pixelSize: 14
            color: ArbeloUISketchTheme.grey10
        }
    }

    // The "+" of an empty section, as large as the ones beside its future rows.
    Rectangle {
        id: addButton
        objectName: "sectionAddButton"
        visible: root.canAdd
        x: button.x - width - 6
        anchors.verticalCenter: button.verticalCenter
        width: 18
        height: 18
        radius: 9
        color: addTap.pressed ? ArbeloUISketchTheme.ombColorOrangeOmb
               : addHover.hovered ? ArbeloUISketchTheme.grey7 : ArbeloUISketchTheme.grey4
        Text {
            anchors.centerIn: parent
            text: "+"
            font.pixelSize: 14
            font.bold: true
            color: ArbeloUISketchTheme.ombColorWhite
        }
        HoverHandler { id: addHover }
        TapHandler {
            id: addTap
            onTapped: root.clicked()
        }
        ToolTip.visible: addHover.hovered
        ToolTip.delay: 400
        ToolTip.text: root.classSection ? qsTr("Add to %1").arg(root.classSection.title) : ""
    }
}
