// The MQTT side of ombMQTT: one asynchronous client of one broker, the table from topic to IO
// name, and the handlers that carry messages between the topics and the agent's IOs.
//
// Threads: the client library calls the connection, message and subscription handlers on its
// own threads; the agent-network library calls the service and the input observer on its
// network thread (or on the thread that wrote the input); the main thread runs the
// reconnection timer. The topic table is guarded by the bridge's mutex, held while a topic's
// IOs are made but never while calling the client library, so that its threads and ours never
// wait for each other; the connection state is atomic. The accepted topics are fixed before the
// client exists.
#pragma once

#include <MQTTAsync.h>
#include <ruvidevi.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>


namespace ombmqtt {

inline constexpr const char *kVersion = "1.2.2";
inline constexpr const char *kFamily = "F0C59DD9F2BA441AAD5FEF57B3F433F3";
inline constexpr const char *kDefaultName = "MQTT";
inline constexpr const char *kCreateTopicService = "mqtt_create_topic";
inline constexpr int kReconnectPeriodMs = 5000;
inline constexpr int kMaxIoNameLength = 1024;

struct TopicEntry; // one entry of the topic table (uthash)

struct BrokerSettings {
    std::string broker;                    // URI, such as tcp://host:1883
    std::string clientId;                  // "<agent name>_<uuid>"
    std::vector<std::string> topics;       // accepted topics, in order
    std::string keyStore, privateKey, trustStore; // TLS only when all three are given
    std::string username, password;        // empty: none
};

struct Bridge {
    // ---- fixed once configured
    std::vector<std::string> topicsToSubscribe; // messages of these topics only are accepted
    MQTTAsync client = nullptr;
    MQTTAsync_connectOptions connOpts = MQTTAsync_connectOptions_initializer;
    MQTTAsync_SSLOptions sslOpts = MQTTAsync_SSLOptions_initializer;
    BrokerSettings settings; // owns the texts the options point to

    // ---- shared between threads
    std::atomic<int> connectionState{0};   // 1 connected, 0 not connected
    std::mutex mutex;                      // guards the topic table and `closed`
    TopicEntry *topicTable = nullptr;      // topic -> IO name, in insertion order
    bool closed = false;                   // the table was freed: handlers do nothing more
    std::mutex disconnectMutex;            // `disconnected`, waited for at the end
    std::condition_variable disconnectDone;
    bool disconnected = false;
};

// Creates the client and starts the first connection attempt; false (after a FATAL log line)
// when the client library refuses the broker URI.
bool mqtt_configure_broker(Bridge &bridge, const BrokerSettings &settings);
// Every 5 seconds on the main thread: a new attempt while not connected.
void check_broker_connection(Bridge &bridge);
// The IO name of a topic, its IOs created when missing; "" for no topic, or one that gives no
// IO name (refused with an error).
std::string mqtt_create_topic_if_not_exist(Bridge &bridge, const char *topic);
// A message received on `topic`: written to the topic's output when the topic is accepted.
// False when it was ignored.
bool mqtt_deliver_message(Bridge &bridge, const std::string &topic, const void *payload, size_t length);
// The service mqtt_create_topic, declared on the default agent.
void mqtt_declare_service(Bridge &bridge);
void create_topic_callback(const char *sender_name, const char *sender_uuid, const char *service_name,
                           omb_service_arg_t *first_argument, size_t args_nb, const char *token,
                           void *bridge);
// Disconnects (waiting a little for the broker's answer) and destroys the client.
void mqtt_disconnect_from_broker(Bridge &bridge);
void mqtt_free_topics(Bridge &bridge);

// The topics to publish on for a value of the input `ioName`, in insertion order.
std::vector<std::string> mqtt_topics_of_io(Bridge &bridge, const char *ioName);

} // namespace ombmqtt
