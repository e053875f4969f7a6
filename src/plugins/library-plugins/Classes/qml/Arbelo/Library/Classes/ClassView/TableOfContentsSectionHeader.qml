import QtQuick
import Arbelo.UI.Sketch 1.0

// Title row of a section in the table of contents.
Item {
    id: root

    required property string section
    property var classSection: null
    readonly property bool hasContent: classSection !== null && !classSection.isEmpty

    signal clicked()

    objectName: "tocHeader_" + section
    implicitHeight: 24

    Rectangle {
        anchors.fill: parent
        color: ArbeloUISketchTheme.grey1
        visible: root.hasContent
    }
    Text {
        x: 16
        width: parent.width - 16
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: !root.classSection ? qsTr("Invalid section %1").arg(root.section)
              : root.classSection.displayCount ? "%1 (%2)".arg(root.classSection.title).arg(root.classSection.count)
              : root.classSection.title
        font.family: "Asap"
        font.pixelSize: 11
        font.bold: true
        font.capitalization: Font.AllUppercase
    }
    TapHandler { onTapped: root.clicked() }
}
