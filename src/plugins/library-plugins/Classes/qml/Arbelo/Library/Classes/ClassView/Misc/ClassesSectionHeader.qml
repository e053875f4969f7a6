import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

// Sticky header of a section in the block list; a button while the section is empty.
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

    // The kit's header button: framed and lit under the pointer while a click adds to the empty
    // section, plain text once the section has content.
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
