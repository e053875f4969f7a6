// The hosts of an FMU wrapper's instance, each with its command lines.
import QtQuick

AgentInstancesPage {
    hostItem: Component { FMIConfigItem {} }
}
