// The topics of a topic store: name and value type of each, deleted or added.
import QtQuick

AgentTopicsList {
    withTypes: true
}
