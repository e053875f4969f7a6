// A recorder in a system view: the framework's look of a class instance without trigger points or
// children, its outputs shown and no inputs, neither its class's nor those a running recorder
// declares (it takes no links on them).
import QtQuick
import Arbelo.SystemView

ClassInstanceViewItem_NoTrigger_NoChildren {
    showClassInputs: false
    showAgentInputs: false
    showClassOutputs: true
    showAgentOutputs: true
}
