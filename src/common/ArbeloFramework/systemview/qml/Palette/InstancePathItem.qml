import QtQuick
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S

// A labelled file path of a running agent ("Definition", "Mapping"): the path the agent itself uses,
// and two actions, download (the file to this computer) and save on the agent's host; each only
// signals, the page that shows the item decides what it does. Drawn on the instance palette, which
// is dark in both themes: its texts take the palette's light colours, not the system view's.
Item {
    id: root
    property string label: ""
    property string path: ""
    property bool downloadVisible: true
    property bool saveToHostVisible: true
    signal download()
    signal saveToHost()
    width: parent ? parent.width : 280
    height: 36

    Text {
        id: labelText
        objectName: "pathLabel"
        width: root.width - 60
        text: root.label
        color: "white"
        font.family: "Asap"; font.pixelSize: 11; font.bold: true
    }
    Text {
        objectName: "pathText"
        y: labelText.height + 2
        width: root.width - 60
        // (An agent made in code has a definition, but no file of it.)
        text: root.path.length > 0 ? root.path : qsTr("(no file)")
        elide: Text.ElideMiddle
        // (a path not known yet in the kit's grey, which still reads on the palette)
        color: root.path.length > 0 ? "#dfe3e6" : S.ArbeloUISketchTheme.ombGreyGrey4
        font.family: "Asap"; font.pixelSize: 11; font.italic: root.path.length === 0
    }
    SystemViewButtonIconDark {
        objectName: "downloadButton"
        visible: root.downloadVisible
        x: root.width - 52; y: 6; width: 22; height: 22
        text: "\u2193"
        toolTipText: qsTr("Download")
        onClicked: root.download()
    }
    SystemViewButtonIconDark {
        objectName: "saveToHostButton"
        visible: root.saveToHostVisible
        x: root.width - 24; y: 6; width: 22; height: 22
        text: "\u2191"
        toolTipText: qsTr("Save on the agent's host")
        onClicked: root.saveToHost()
    }
}
