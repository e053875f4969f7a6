// The command lines of a recorder on one host: each edited in place (the recorder's own options are
// written there), run, or forgotten as an undoable edit.
import QtQuick

AgentConfigItem {
    commandLineEditable: true
    closeIsUndoable: true
}
