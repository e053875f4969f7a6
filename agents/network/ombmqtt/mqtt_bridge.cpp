/*
 * Carries text both ways between an MQTT broker and the agent's string IOs. Going in, msg_arrived
 * hands each message to mqtt_deliver_message, which drops topics outside the accepted list and
 * writes the others to an output; going out, an observer on each input it creates publishes the
 * written value on the matching topics. Both paths go through one topic table, filled on
 * connection, on delivery or by the service. Connection attempts are asynchronous: a handler
 * records the result in connectionState, and check_broker_connection tries again while that is 0.
 */
#include "mqtt_bridge.h"

#include <ruvidevi.h>
#include <ruvidevi_internal.h> // model_clean_string
#include <uthash.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace ombmqtt {

// Keyed by the raw topic, while io_name is the cleaned and shortened name, so several entries may
// hold the same io_name. Both texts are owned by the entry and released in mqtt_free_topics.
struct TopicEntry {
    char *topic;   // the key
    char *io_name;
    UT_hash_handle hh;
};

namespace {

void on_connect_success(void *context, MQTTAsync_successData *response);
void on_connect_failure(void *context, MQTTAsync_failureData *response);
void on_subscribe(void *context, MQTTAsync_successData *response);
void on_subscribe_failure(void *context, MQTTAsync_failureData *response);
void on_disconnect(void *context, MQTTAsync_successData *response);
void on_send(void *context, MQTTAsync_successData *response);
void connection_lost(void *context, char *cause);
int msg_arrived(void *context, char *topicName, int topicLen, MQTTAsync_message *message);

// The context is the address of the Bridge given in mqtt_configure_broker, so a Bridge must
// neither move nor go away while its client exists.
Bridge &bridgeOf(void *context) { return *static_cast<Bridge *>(context); }

const char *reasonOf(MQTTAsync_failureData *response)
{
    if (!response)
        return "unknown reason";
    if (response->message)
        return response->message;
    return MQTTAsync_strerror(response->code);
}

// Success here only means that the attempt was accepted; its result comes later through
// on_connect_success or on_connect_failure.
void mqtt_retry_connection(Bridge &bridge)
{
    if (MQTTAsync_connect(bridge.client, &bridge.connOpts) != MQTTASYNC_SUCCESS)
        omb_error("failed to  connect, retrying...");
}

void on_connect_success(void *context, MQTTAsync_successData *)
{
    Bridge &bridge = bridgeOf(context);
    bridge.connectionState = 1;
    omb_agent_set_state("connected");
    omb_info("successful connection, subscribing to all topics...");
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    options.onSuccess = on_subscribe;
    options.onFailure = on_subscribe_failure;
    options.context = context;
    // "#" matches every topic except those starting with "$", so the choice of topics is left to
    // mqtt_deliver_message.
    if (MQTTAsync_subscribe(bridge.client, "#", 2, &options) != MQTTASYNC_SUCCESS)
        omb_error("failed to subscribe to all topics");
    else
        omb_info("subscription OK");
    // Runs at each connection; after a reconnection the topics are already in the table and
    // nothing new is made.
    for (const std::string &topic : bridge.topicsToSubscribe)
        mqtt_create_topic_if_not_exist(bridge, topic.c_str());
}

// Leaves connectionState alone: while it is 0, the next check_broker_connection makes another
// attempt.
void on_connect_failure(void *, MQTTAsync_failureData *response)
{
    char state[1024];
    snprintf(state, sizeof(state), "connection failed (%s), reconnecting...", reasonOf(response));
    omb_agent_set_state(state);
    omb_error("%s", state);
}

void connection_lost(void *context, char *cause)
{
    Bridge &bridge = bridgeOf(context);
    bridge.connectionState = 0;
    omb_agent_set_state("disconnected");
    omb_warn("connection lost : %s, reconnecting...", cause ? cause : "unknown cause");
}

void on_subscribe(void *, MQTTAsync_successData *)
{
    omb_debug("subscription succeeded");
}

void on_subscribe_failure(void *, MQTTAsync_failureData *response)
{
    omb_warn("subscription failed (%s)", reasonOf(response));
}

void on_disconnect(void *context, MQTTAsync_successData *)
{
    Bridge &bridge = bridgeOf(context);
    bridge.connectionState = 0;
    omb_agent_set_state("disconnected");
    omb_debug("successful disconnection");
    // The flag changes under the mutex so that the waiting thread cannot test it, miss this
    // notification and then sleep for its whole delay.
    std::lock_guard<std::mutex> guard(bridge.disconnectMutex);
    bridge.disconnected = true;
    bridge.disconnectDone.notify_all();
}

// A failed disconnection also sets the flag, so mqtt_disconnect_from_broker stops waiting at once.
void on_disconnect_failure(void *context, MQTTAsync_failureData *)
{
    Bridge &bridge = bridgeOf(context);
    std::lock_guard<std::mutex> guard(bridge.disconnectMutex);
    bridge.disconnected = true;
    bridge.disconnectDone.notify_all();
}

void on_send(void *, MQTTAsync_successData *) {}

int msg_arrived(void *context, char *topicName, int topicLen, MQTTAsync_message *message)
{
    // The client library gives a length of 0 when the topic can be read up to its terminating
    // zero, and the real length when the topic itself contains zero bytes.
    std::string topic = topicLen > 0 ? std::string(topicName, (size_t)topicLen) : std::string(topicName);
    mqtt_deliver_message(bridgeOf(context), topic, message->payload, (size_t)message->payloadlen);
    // Freed only after delivery, since the payload belongs to the message. Returning 1 tells the
    // library that the message was handled; with 0 it would deliver it again.
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topicName);
    return 1;
}

// A value written to a topic input (on the writer's thread): published on each topic of that
// input, the value with the size the library gives (a text with its terminating zero).
void mqtt_input_received(omb_io_type_t, const char *name, omb_io_value_type_t, void *value, size_t size,
                         void *context)
{
    Bridge &bridge = bridgeOf(context);
    // Works on a copy of the topic list, so the table's lock is already released when messages are
    // sent.
    for (const std::string &topic : mqtt_topics_of_io(bridge, name)) {
        MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
        options.onSuccess = on_send;
        options.context = context;
        MQTTAsync_message message = MQTTAsync_message_initializer;
        message.payload = value;
        // The terminating zero is sent too: "on" leaves as the 3 bytes 6f 6e 00.
        message.payloadlen = (int)size;
        message.qos = 2;
        message.retained = 0;
        // the outcome of a publication is not reported
        MQTTAsync_sendMessage(bridge.client, topic.c_str(), &message, &options);
    }
}

} // namespace

bool mqtt_configure_broker(Bridge &bridge, const BrokerSettings &settings)
{
    // Copied first because the options below keep bare pointers into these strings; changing
    // bridge.settings later would leave them dangling.
    bridge.settings = settings;
    const BrokerSettings &s = bridge.settings;
    if (MQTTAsync_create(&bridge.client, s.broker.c_str(), s.clientId.c_str(), MQTTCLIENT_PERSISTENCE_NONE,
                         nullptr) != MQTTASYNC_SUCCESS) {
        // A null client makes check_broker_connection and mqtt_disconnect_from_broker do nothing.
        bridge.client = nullptr;
        omb_fatal("could not initialize broker structure : aborting");
        return false;
    }
    MQTTAsync_setCallbacks(bridge.client, &bridge, connection_lost, msg_arrived, nullptr);

    MQTTAsync_connectOptions &o = bridge.connOpts;
    o.keepAliveInterval = 20;
    // With a clean session the broker forgets the subscription at each disconnection, which is why
    // on_connect_success subscribes every time.
    o.cleansession = 1;
    o.maxInflight = 65535;
    o.connectTimeout = 30;
    // The library's own reconnection stays off; the timer calling check_broker_connection does
    // that work.
    o.automaticReconnect = 0;
    o.MQTTVersion = MQTTVERSION_DEFAULT;
    o.username = s.username.empty() ? nullptr : s.username.c_str();
    o.password = s.password.empty() ? nullptr : s.password.c_str();
    bool tls = !s.keyStore.empty() && !s.privateKey.empty() && !s.trustStore.empty();
    if (tls) {
        // --key_store: the server's certificate (or its authority) that the broker must match;
        // --trust_store: the client's certificate (it may hold its key); --private_key: the key.
        bridge.sslOpts.trustStore = s.keyStore.c_str();
        bridge.sslOpts.keyStore = s.trustStore.c_str();
        bridge.sslOpts.privateKey = s.privateKey.c_str();
        // This checks the certificate chain against the trusted file; verify adds the check that
        // the certificate matches the host name.
        bridge.sslOpts.enableServerCertAuth = 1;
        bridge.sslOpts.verify = 1;
        o.ssl = &bridge.sslOpts;
    }
    o.onSuccess = on_connect_success;
    o.onFailure = on_connect_failure;
    o.context = &bridge;
    // Set before the first attempt, because from then on the client's threads read this list
    // without a lock.
    bridge.topicsToSubscribe = s.topics;

    omb_info("connecting to broker at %s as client with id %s", s.broker.c_str(), s.clientId.c_str());
    // An attempt refused at once is only logged and the result is still true, as the timer will
    // try again.
    mqtt_retry_connection(bridge);
    return true;
}

void check_broker_connection(Bridge &bridge)
{
    // The state is also 0 while an attempt is under way, so a slow one does not hold back the
    // next.
    if (bridge.client && bridge.connectionState == 0)
        mqtt_retry_connection(bridge);
}

std::string mqtt_create_topic_if_not_exist(Bridge &bridge, const char *topic)
{
    if (!topic)
        return "";
    // The table's lock is held while the IOs are made, so that no thread sees a topic before
    // its IOs exist; the library calls none of our code meanwhile.
    std::lock_guard<std::mutex> guard(bridge.mutex);
    if (bridge.closed)
        return "";
    TopicEntry *entry = nullptr;
    // Looked up by the raw topic, before any cleaning: "/a" and "/a\t" are two entries.
    HASH_FIND_STR(bridge.topicTable, topic, entry);
    if (entry)
        return entry->io_name;
    char name[kMaxIoNameLength + 1];
    // Cut before cleaning, so a long topic with tabs can end up shorter than the limit: 1,030
    // characters with one tab among the first 1,024 give 1,023.
    snprintf(name, sizeof(name), "%s", topic);
    model_clean_string(name, kMaxIoNameLength);
    // Tested before anything is added, so a refused topic leaves neither an entry nor IOs.
    if (name[0] == '\0') {
        omb_error("topic '%s' gives no IO name (empty once tabs and line ends are removed): refused", topic);
        return "";
    }
    if (strcmp(name, topic) != 0)
        omb_warn("io name '%s' has been changed to '%s'", topic, name);
    entry = static_cast<TopicEntry *>(calloc(1, sizeof(TopicEntry)));
    entry->topic = strdup(topic);
    entry->io_name = strdup(name);
    // uthash keeps the key's pointer, not a copy, hence the entry's own duplicate of the caller's
    // text.
    HASH_ADD_KEYPTR(hh, bridge.topicTable, entry->topic, strlen(entry->topic), entry);
    // The IOs may exist already through another topic with the same cleaned name. Then only the
    // entry is added, and the observer is not registered twice.
    if (!omb_input_exists(name)) {
        omb_input_create(name, OMB_STRING_T, (void *)"", 1);
        omb_observe_input(name, mqtt_input_received, &bridge);
    }
    if (!omb_output_exists(name))
        omb_output_create(name, OMB_STRING_T, (void *)"", 1);
    return name;
}

std::vector<std::string> mqtt_topics_of_io(Bridge &bridge, const char *ioName)
{
    std::vector<std::string> topics;
    std::lock_guard<std::mutex> guard(bridge.mutex);
    // The table is keyed by topic, so finding an IO name takes a full walk, and several entries
    // can match.
    for (TopicEntry *entry = bridge.topicTable; entry; entry = static_cast<TopicEntry *>(entry->hh.next))
        if (strcmp(entry->io_name, ioName) == 0)
            topics.push_back(entry->topic);
    return topics;
}

bool mqtt_deliver_message(Bridge &bridge, const std::string &topic, const void *payload, size_t length)
{
    bool accepted = false;
    // Plain equality, without MQTT wildcards: a listed "/+" would not accept "/x".
    for (const std::string &t : bridge.topicsToSubscribe)
        accepted = accepted || t == topic;
    if (!accepted)
        return false;
    std::string ioName = mqtt_create_topic_if_not_exist(bridge, topic.c_str());
    if (ioName.empty())
        return false;
    const char *bytes = static_cast<const char *>(payload);
    // MQTT payloads need not end with a zero, so the length bounds the search. Texts sent by
    // mqtt_input_received lose their final zero here: 4 bytes "see\0" give "see".
    std::string text = bytes ? std::string(bytes, strnlen(bytes, length)) : std::string();
    omb_output_set_string(ioName.c_str(), text.c_str());
    return true;
}

void create_topic_callback(const char *, const char *, const char *service_name, omb_service_arg_t *first_argument,
                           size_t args_nb, const char *, void *bridge)
{
    // A wrong count is only reported; the first argument, if it is a usable string, still makes
    // its topic.
    if (args_nb != 1)
        omb_error("'%s' service : invalid number of arguments (expected: 1, received: %zu)", service_name, args_nb);
    if (!first_argument || first_argument->type != OMB_STRING_T || !first_argument->as_string) {
        omb_error("'%s' service : first argument is not a string", service_name);
        return;
    }
    mqtt_create_topic_if_not_exist(*static_cast<Bridge *>(bridge), first_argument->as_string);
}

void mqtt_declare_service(Bridge &bridge)
{
    omb_service_init(kCreateTopicService, create_topic_callback, &bridge);
    omb_service_arg_add(kCreateTopicService, "topic_name", OMB_STRING_T);
}

void mqtt_disconnect_from_broker(Bridge &bridge)
{
    if (!bridge.client)
        return;
    if (bridge.connectionState != 1) {
        omb_info("already not connected : returning");
    } else {
        MQTTAsync_disconnectOptions options = MQTTAsync_disconnectOptions_initializer;
        options.timeout = 0;
        options.onSuccess = on_disconnect;
        options.onFailure = on_disconnect_failure;
        options.context = &bridge;
        if (MQTTAsync_disconnect(bridge.client, &options) != MQTTASYNC_SUCCESS) {
            omb_error("failed to disconnect properly");
        } else {
            // the broker's answer, so that it sees a clean end of session
            std::unique_lock<std::mutex> lock(bridge.disconnectMutex);
            // The predicate covers an answer that came before the wait began, as well as spurious
            // wake-ups; without any answer the client is destroyed after 2 seconds.
            bridge.disconnectDone.wait_for(lock, std::chrono::seconds(2), [&] { return bridge.disconnected; });
        }
    }
    MQTTAsync_destroy(&bridge.client);
    bridge.client = nullptr;
}

void mqtt_free_topics(Bridge &bridge)
{
    std::lock_guard<std::mutex> guard(bridge.mutex);
    TopicEntry *entry, *next;
    HASH_ITER(hh, bridge.topicTable, entry, next)
    {
        // Unlinked before being freed, because uthash reads the links stored inside the entry.
        HASH_DEL(bridge.topicTable, entry);
        free(entry->io_name);
        free(entry->topic);
        free(entry);
    }
    // Set under the same lock as the freeing, so a late handler gets an empty name from
    // mqtt_create_topic_if_not_exist instead of filling the table again.
    bridge.closed = true;
}

} // namespace ombmqtt
