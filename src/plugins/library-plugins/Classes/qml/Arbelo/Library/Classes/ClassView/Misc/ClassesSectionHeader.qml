import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

// Sticky header of a section in the block list: the kit's header button, framed while the section
// is empty, plain text once it has content. A click on the title of an empty section is the
// section's own action, through the controller: a text section (a description) opens its text,
// ready for typing; for a list section the class type's page adds the first element. A click on
// the title of a section with content opens or closes it.
Item {
    id: root

    required property string section
    property Classes controller: null
    property var classSection: null
    property bool readOnly: false
    // Whether the section's blocks are shown (the list keeps this).
    property bool open: true
    readonly property bool hasContent: classSection !== null && !classSection.isEmpty

    // The section's own action (the controller's handleSectionClicked).
    signal clicked()
    // Opens or closes the section.
    signal toggled()

    function _activate() {
        if (root.hasContent)
            root.toggled();
        else if (root.classSection !== null && !root.readOnly)
            root.clicked();
    }

    objectName: "sectionHeader_" + section
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        color: ArbeloUISketchTheme.white
        visible: root.hasContent
    }

    // A section with content keeps the plain look of a title (a disabled button); a click on it
    // opens or closes the section.
    TapHandler {
        enabled: root.hasContent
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
        // The kit's title of an empty section is a light grey on the button's light grey (about
        // 2.2 to 1): its title and its chevron take the darker grey of a section's plain title,
        // which reads on the button, hovered or pressed too.
        defaultText.color: ArbeloUISketchTheme.missingSwatch4E5156
        Binding {
            target: button.defaultBackground ? button.defaultBackground.icon : null
            property: "color"
            value: ArbeloUISketchTheme.missingSwatch4E5156
        }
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
}
