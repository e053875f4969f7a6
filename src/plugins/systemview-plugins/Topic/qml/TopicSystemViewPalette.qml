// The palette of a topic store: the class's information, its command lines per host with their
// options, and its topics.
import QtQuick

AgentTopicsPalette {
    instancesPage: Component { TopicInstancesPage {} }
    topicsPage: Component { TopicsListView {} }
}
