import QtQuick
import QtQuick.Controls

// The check box of one agent of a record's agents filter: the agent's name, checked while the
// agent is replayed; a click changes the filter, which "APPLY FILTER" sends.
CheckBox {
    property var agentFilter: null
    objectName: "agentFilterBox"
    text: agentFilter ? agentFilter.name : ""
    checked: agentFilter ? agentFilter.checked : false
    onToggled: agentFilter.checked = checked
}
