import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

// Sticky header of a section in the block list: the kit's header button, enabled while the
// section of an editable element is empty. A click on it is the section's own action, through the
// controller: a text section (a description) opens its text, ready for typing; for a list section
// the class type's page adds the first element.
Item {
    id: root

    required property string section
    property Classes controller: null
    property var classSection: null
    property bool readOnly: false
    readonly property bool hasContent: classSection !== null && !classSection.isEmpty

    signal clicked()

    objectName: "sectionHeader_" + section
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        color: ArbeloUISketchTheme.white
        visible: root.hasContent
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
        onClicked: root.clicked()
    }
}
