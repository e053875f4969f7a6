// The bridge's topic table, the delivery of received messages and the service, on the
// process's default agent without a broker; and the table shared by several threads at once.
#include "mqtt_bridge.h"

#include <ruvidevi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace ombmqtt;

namespace {

std::string outputText(const std::string &name)
{
    char *value = omb_output_string(name.c_str());
    std::string text = value ? value : "";
    free(value);
    return text;
}

std::vector<std::string> ioNames(bool inputs)
{
    size_t count = 0;
    char **list = inputs ? omb_input_list(&count) : omb_output_list(&count);
    std::vector<std::string> names(list, list + count);
    omb_free_iop_list(list, count);
    return names;
}

// Each test has its own bridge and leaves the default agent without IOs.
struct BridgeTest : testing::Test {
    Bridge bridge;
    void TearDown() override
    {
        mqtt_free_topics(bridge);
        for (const std::string &name : ioNames(true))
            omb_input_remove(name.c_str());
        for (const std::string &name : ioNames(false))
            omb_output_remove(name.c_str());
    }
};

TEST_F(BridgeTest, TopicsBecomeStringInputOutputPairs)
{
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, nullptr), "");
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/a"), "/a");
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/b/c"), "/b/c");
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/a"), "/a"); // known: same name, nothing new
    EXPECT_EQ(ioNames(true), (std::vector<std::string>{"/a", "/b/c"}));
    EXPECT_EQ(ioNames(false), (std::vector<std::string>{"/a", "/b/c"}));
    EXPECT_EQ(omb_input_type("/a"), OMB_STRING_T);
    EXPECT_EQ(omb_output_type("/b/c"), OMB_STRING_T);

    // names without the characters 9 to 13, cut to 1,024 characters; the topics stay as they are
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/x\ty\r\n"), "/xy");
    std::string longTopic(2000, 't');
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, longTopic.c_str()), longTopic.substr(0, 1024));
    // two topics whose names clean up alike share one pair of IOs, and both are published to
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/a\t"), "/a");
    EXPECT_EQ(mqtt_topics_of_io(bridge, "/a"), (std::vector<std::string>{"/a", "/a\t"}));
    EXPECT_EQ(mqtt_topics_of_io(bridge, "/xy"), std::vector<std::string>{"/x\ty\r\n"});
    EXPECT_EQ(mqtt_topics_of_io(bridge, "/none"), std::vector<std::string>{});
}

TEST_F(BridgeTest, OnlyAcceptedTopicsReachTheOutputs)
{
    bridge.topicsToSubscribe = {"/a", "/b"};
    struct Case {
        const char *topic;
        std::string payload;
        bool delivered;
        const char *output;
    } cases[] = {
        {"/a", "42", true, "42"},
        {"/b", std::string("ab\0cd", 5), true, "ab"},  // up to the first zero byte
        {"/b", std::string("on\0", 3), true, "on"},    // as the bridge publishes texts
        {"/a", "", true, ""},
        {"/c", "7", false, nullptr},                   // not accepted: no IOs made either
        {"/a/", "8", false, nullptr},                  // the whole topic must match
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mqtt_deliver_message(bridge, c.topic, c.payload.data(), c.payload.size()), c.delivered) << c.topic;
        if (c.output)
            EXPECT_EQ(outputText(c.topic), c.output) << c.topic;
        else
            EXPECT_FALSE(omb_output_exists(c.topic)) << c.topic;
    }
    // a payload without any zero byte is read up to its length only
    const char bytes[] = {'1', '2', '3', '4'};
    EXPECT_TRUE(mqtt_deliver_message(bridge, "/a", bytes, 2));
    EXPECT_EQ(outputText("/a"), "12");

    Bridge noTopics;
    EXPECT_FALSE(mqtt_deliver_message(noTopics, "/a", "1", 1)); // without --topics, all ignored
}

TEST_F(BridgeTest, CreateTopicService)
{
    auto call = [&](omb_service_arg_t *args, size_t count) {
        create_topic_callback("caller", "uuid", kCreateTopicService, args, count, "token", &bridge);
    };
    omb_service_arg_t *args = nullptr;
    omb_service_args_add_string(&args, "/made/by/call");
    call(args, 1);
    EXPECT_TRUE(omb_input_exists("/made/by/call"));
    EXPECT_TRUE(omb_output_exists("/made/by/call"));
    omb_service_args_add_int(&args, 3);
    call(args, 2); // wrong count: reported, and the first argument is still used
    omb_service_args_destroy(&args);

    omb_service_args_add_int(&args, 5);
    call(args, 1); // not a string: nothing made
    omb_service_args_destroy(&args);
    omb_service_args_add_string(&args, nullptr);
    call(args, 1); // a string without a value: nothing made
    omb_service_args_destroy(&args);
    call(nullptr, 0);
    EXPECT_EQ(ioNames(true), std::vector<std::string>{"/made/by/call"});

    // a topic made by the service is not accepted for incoming messages
    EXPECT_FALSE(mqtt_deliver_message(bridge, "/made/by/call", "x", 1));
}

// The client library's threads deliver messages while the network thread adds topics and
// publishes inputs: every topic ends with exactly one entry and one pair of IOs.
TEST_F(BridgeTest, TableSharedByThreads)
{
    constexpr int kTopics = 40;
    for (int i = 0; i < kTopics; ++i)
        bridge.topicsToSubscribe.push_back("/t" + std::to_string(i));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < kTopics; ++i) {
                    std::string topic = "/t" + std::to_string((i * (t + 1)) % kTopics);
                    if (t % 2 == 0)
                        mqtt_deliver_message(bridge, topic, "v", 1);
                    else
                        mqtt_create_topic_if_not_exist(bridge, topic.c_str());
                    mqtt_topics_of_io(bridge, topic.c_str());
                }
        });
    }
    go = true;
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(ioNames(true).size(), (size_t)kTopics);
    EXPECT_EQ(ioNames(false).size(), (size_t)kTopics);
    for (int i = 0; i < kTopics; ++i) {
        std::string topic = "/t" + std::to_string(i);
        EXPECT_EQ(mqtt_topics_of_io(bridge, topic.c_str()), std::vector<std::string>{topic});
    }
    mqtt_free_topics(bridge);
    // once freed, the handlers that come late find nothing and make nothing
    EXPECT_EQ(mqtt_create_topic_if_not_exist(bridge, "/late"), "");
    EXPECT_FALSE(mqtt_deliver_message(bridge, "/t1", "v", 1));
}

} // namespace
