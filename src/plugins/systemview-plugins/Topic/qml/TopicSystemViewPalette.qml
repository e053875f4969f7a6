// The palette of a topic store: the class's information, its command lines per host with their
// options, and its topics.
import QtQuick

AgentClassPalette {
    id: root
    withTopics: true
    TopicInstancesPage { instance: root.instance }
    TopicsListView { instance: root.instance }
}
