// The palette of an MQTT bridge: the class's information, its command line per host (the broker,
// the login, the TLS files, the network's security; secrets masked in the line shown) and its
// topics.
import QtQuick

AgentClassPalette {
    id: root
    withTopics: true
    // The largest of the three pages, as they are.
    pagesMargin: 0
    MqttInstancesPage { instance: root.instance }
    TopicsListView { instance: root.instance }
}
