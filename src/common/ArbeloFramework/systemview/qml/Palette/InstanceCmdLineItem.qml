import QtQuick
import RuvideviArbelo 1.0
import Arbelo.UI.Sketch 1.0 as S

// One encountered agent of a class instance in its palette: its command line as shown, editable in
// place when asked, a "RUN" button and a close button (each shown when the plug-in says so), and
// the plug-in's own items, placed inside, below the line. The buttons and the edit only signal: the
// plug-in decides what they do.
Column {
    id: root
    property var encounteredAgentInfo: null
    // The line as shown (a plug-in may mask more secrets in it); by default the stored line with its
    // secret options' values masked.
    property string shownCommandLine: encounteredAgentInfo ? ArbeloUtils.maskedCommandLine(encounteredAgentInfo.commandLine) : ""
    property bool isCmdLineEditable: false
    property bool runButtonVisible: false
    property bool closeButtonVisible: false
    default property alias details: detailsColumn.data
    signal run()
    signal close()
    // A non-empty line typed in place that differs from the stored one.
    signal editingFinished(string text)
    width: parent ? parent.width : 300
    spacing: 6

    Item {
        width: root.width
        height: Math.max(24, lineView.height)
        Text {
            id: lineView
            objectName: "commandLine"
            visible: !root.isCmdLineEditable
            width: parent.width - 80
            text: root.shownCommandLine
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
        }
        S.TextfieldSmallDark {
            id: lineInput
            objectName: "commandLineInput"
            visible: root.isCmdLineEditable
            width: parent.width - 80; height: 24
            selectByMouse: true
            // While focused the field keeps what it shows (restoring would empty it).
            Binding on text {
                when: !lineInput.activeFocus
                value: root.encounteredAgentInfo ? root.encounteredAgentInfo.commandLine : ""
                restoreMode: Binding.RestoreNone
            }
            onEditingFinished: {
                if (root.encounteredAgentInfo && text.trim().length > 0 && text !== root.encounteredAgentInfo.commandLine)
                    root.editingFinished(text)
            }
        }
        S.ButtonTextDark {
            objectName: "runButton"
            visible: root.runButtonVisible
            x: parent.width - 76; width: 48; height: 24
            text: qsTr("RUN")
            horizontalAlignment: Text.AlignHCenter
            onClicked: root.run()
        }
        S.ButtonIconDark {
            objectName: "closeButton"
            visible: root.closeButtonVisible
            x: parent.width - 24; width: 24; height: 24
            text: "\uE809"
            onClicked: root.close()
        }
    }
    Column {
        id: detailsColumn
        width: root.width
        spacing: 6
    }
}
