// The hosts of a topic store's instance, each with its command lines.
import QtQuick

AgentInstancesPage {
    hostItem: Component { TopicConfigItem {} }
}
