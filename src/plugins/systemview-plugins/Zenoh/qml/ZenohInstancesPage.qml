// The hosts of a Zenoh gateway's instance, each with its command lines.
import QtQuick

AgentInstancesPage {
    hostItem: Component { ZenohConfigItem {} }
}
