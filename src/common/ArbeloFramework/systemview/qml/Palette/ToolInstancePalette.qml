import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// The palette frame of a tool instance: its title, the tool's name ("Asap Condensed", 18 pixels,
// bold), with a close button at its right, over a header of `headerHeight` (44), and below it the
// content area, which holds what the tool's palette declares inside it (at the palette's left edge
// and the header's bottom), on the kit's dark palette background (on which its grey labels read).
ToolInstancePaletteRootItem {
    id: root
    readonly property int headerHeight: 44
    property string title: root.instance ? root.instance.toolName : ""
    default property alias content: area.data
    readonly property alias contentArea: area
    implicitWidth: Math.max(220, area.childrenRect.x + area.childrenRect.width + 8)
    implicitHeight: root.headerHeight + area.childrenRect.y + area.childrenRect.height + 8

    Rectangle {
        objectName: "paletteBackground"
        anchors.fill: parent
        color: S.ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
    }
    Text {
        objectName: "title"
        x: 12; width: closeButton.x - 20; height: root.headerHeight
        text: root.title
        color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
    }
    SystemViewButtonIconDark {
        id: closeButton
        objectName: "closeButton"
        x: root.width - width - 10; y: (root.headerHeight - height) / 2
        text: "\u2715"
        onClicked: root.close()
    }
    Item {
        id: area
        objectName: "toolPaletteContent"
        y: root.headerHeight
        width: root.width
        height: Math.max(0, root.height - root.headerHeight)
    }
}
