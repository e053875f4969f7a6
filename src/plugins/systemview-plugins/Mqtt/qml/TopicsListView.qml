// The topics of an MQTT bridge: their names (the bridge relays strings), deleted while it is
// stopped, or added.
import QtQuick

AgentTopicsList {
    withTypes: false
    deletesWhileRunning: false
}
