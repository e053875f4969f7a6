// A recorder in a system view: no inputs shown (it takes no links on them), its outputs shown.
import QtQuick

AgentInstanceItem {
    showClassInputs: false
    showAgentInputs: false
    showClassOutputs: true
    showAgentOutputs: true
}
