// The command lines of a topic store on one host, each with its options.
import QtQuick

AgentConfigItem {
    details: Component { DetailedTopicConfig {} }
}
