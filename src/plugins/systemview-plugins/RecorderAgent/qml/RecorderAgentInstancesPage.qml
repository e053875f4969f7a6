// The hosts of a recorder's instance, each with its command lines.
import QtQuick

AgentInstancesPage {
    hostItem: Component { RecorderAgentConfigItem {} }
}
