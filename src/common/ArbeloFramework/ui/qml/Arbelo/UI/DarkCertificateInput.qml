import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0

// A labelled certificate choice: a file input on this machine (`isOnLocalMachine`), else a text
// field for the path on the remote host. Either emits urlChosen(url).
Column {
    id: root
    antialiasing: UISettings.antialiasing

    property string label: qsTr("Certificate")
    property bool isOnLocalMachine: true
    property string currentURL: ""
    property bool onlyDirectory: false
    property bool readOnly: false
    property string fileDialogFilter: ""
    property string fileDialogDirectory: ""
    // Shown while no path is chosen.
    property string placeholderText: ""
    // The whole path shown, elided in its middle, instead of its last element.
    property bool showsWholePath: false

    signal urlChosen(string url)

    spacing: 4
    width: 240

    Text {
        objectName: "label"
        text: root.label
        font: ArbeloTheme.labelTextFont
        color: ArbeloTheme.listTextNormal
    }
    Loader {
        objectName: "input"
        width: root.width
        height: 24
        sourceComponent: root.isOnLocalMachine ? localInput : remoteInput
    }
    Component {
        id: localInput
        FileDialogInputDark {
            title: root.label
            defaultDirectory: root.fileDialogDirectory
            filter: root.fileDialogFilter
            directoryOnly: root.onlyDirectory
            currentPath: root.currentURL
            placeholderText: root.placeholderText
            showsWholePath: root.showsWholePath
            readonly: root.readOnly
            onUrlChosen: (url) => root.urlChosen(url)
        }
    }
    Component {
        id: remoteInput
        DarkTextField {
            objectName: "remotePath"
            text: root.currentURL
            readOnly: root.readOnly
            placeholderText: qsTr("Path on the remote host")
            onEditingFinished: {
                if (!root.readOnly && text !== root.currentURL)
                    root.urlChosen(text);
            }
        }
    }
}
