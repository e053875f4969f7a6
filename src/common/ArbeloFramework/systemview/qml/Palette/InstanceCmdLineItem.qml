import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import Arbelo.UI.Sketch 1.0 as S

// One encountered agent of a class instance in its palette: its command line as shown, editable in
// place when asked, a "RUN" button and a close button (each shown when the plug-in says so; RUN
// never while an agent started from the line runs, which it would start a second time), and the
// plug-in's own items, placed inside, below the line. The buttons and the edit only signal: the
// plug-in decides what they do.
Column {
    id: root
    objectName: "agentLine"
    property var encounteredAgentInfo: null
    // The class instance of the line.
    property var instance: null
    readonly property bool agentRunsFromLine: instance && encounteredAgentInfo
                                              ? instance.isRunningFrom(encounteredAgentInfo, [instance.numberOfRunningInstances,
                                                                                              encounteredAgentInfo.commandLine])
                                              : false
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
    // The room the shown buttons take at the right end of the row.
    readonly property bool runShown: runButtonVisible && !agentRunsFromLine
    readonly property real buttonsWidth: runShown ? 80 : closeButtonVisible ? 30 : 0

    // The words of a command line, split where the agent's start splits it (blanks outside double
    // quotes), each kept as written.
    function words(line) {
        const result = []
        let word = ""
        let quoted = false
        for (let i = 0; i < line.length; ++i) {
            const c = line[i]
            if (c === '"')
                quoted = !quoted
            if (!quoted && (c === ' ' || c === '\t')) {
                if (word.length > 0)
                    result.push(word)
                word = ""
            } else {
                word += c
            }
        }
        if (word.length > 0)
            result.push(word)
        return result
    }

    Item {
        width: root.width
        height: Math.max(24, lineView.height)
        // The line word by word: a line too long for the row goes on to the next one between two
        // arguments, never inside one. An argument wider than the row goes on at its own blanks (a
        // quoted list) or, without any, is elided in its middle and shown whole in a tooltip.
        Flow {
            id: lineView
            objectName: "commandLine"
            readonly property string text: root.shownCommandLine
            visible: !root.isCmdLineEditable
            width: parent.width - root.buttonsWidth
            spacing: 4
            Repeater {
                model: root.words(root.shownCommandLine)
                delegate: Text {
                    id: word
                    required property string modelData
                    objectName: "commandLineWord"
                    width: Math.min(implicitWidth, lineView.width)
                    text: modelData
                    textFormat: Text.PlainText
                    readonly property bool hasBlanks: modelData.indexOf(" ") >= 0
                    wrapMode: hasBlanks ? Text.WordWrap : Text.NoWrap
                    elide: hasBlanks ? Text.ElideNone : Text.ElideMiddle
                    color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
                    HoverHandler { id: wordHover }
                    ToolTip.visible: word.truncated && wordHover.hovered
                    ToolTip.delay: 300
                    ToolTip.text: word.modelData
                }
            }
        }
        S.TextfieldSmallDark {
            id: lineInput
            objectName: "commandLineInput"
            visible: root.isCmdLineEditable
            width: parent.width - root.buttonsWidth; height: 24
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
            visible: root.runShown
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
