// ombTopic as a program on the loopback device, driven by a probe agent: topics in memory, and
// topics stored in the embedded database with their record queries.
#include "agent_process.h"
#include "cql_peer_process.h"
#include "topic_store.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace agent_test;

namespace {

const std::string kTopic = OMBTOPIC_PATH;
const std::string kProbe = OMBPROBE_PATH;

struct TopicRun : testing::Test {
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe;
    size_t from = 0;

    EnvChanges env() const { return {{"HOME", home.path()}}; }

    void startProbe()
    {
        probe.start(kProbe, {"--device", "lo", "--port", port});
        ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
        for (const char *command :
             {"serve topicCreated topicName:string topicType:int success:bool returnCode:string",
              "serve topicAltered topicName:string success:bool returnCode:string topicType:int",
              "serve topicRemoved topicName:string success:bool returnCode:string",
              "serve allTopics success:bool returnCode:string isConnected:bool topicsList:data",
              "serve admin_topicDeleted topicName:string success:bool returnCode:string",
              "serve admin_topicPurged topicName:string success:bool returnCode:string",
              "serve topicRange success:bool returnCode:string topicName:string count:int first:double last:double",
              "serve lastRecordsForTopic topicName:string asked:double success:bool returnCode:string records:data",
              "serve recordsForTopicSince topicName:string since:double success:bool returnCode:string records:data"})
            probe.writeLine(command);
    }

    // Sends a call and waits for the reply line that matches.
    std::string ask(const std::string &call, const std::string &reply)
    {
        probe.writeLine("callargs Topic " + call);
        return probe.findLine(reply, 10s, &from);
    }
};

// The usage text shows the settings in force: no device is an empty text.
TEST_F(TopicRun, UsageText)
{
    auto usage = [](const std::string &device, const std::string &port) {
        return "Usage example:\n"
               "ombTopic --device device_name --port port_number --name agent_name --interactiveloop --verbose\n"
               "\nThese parameters have default value (indicated here above):\n"
               "--device device_name : name of the network device to be used (useful if several devices available, "
               "default: " + device + ")\n"
               "--port port_number : port used for autodiscovery between peers on Ruvidevi (default: " + port + ")\n"
               "--name agent_name : published name of this agent on Ruvidevi (default: Topic)\n"
               "--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n"
               "--verbose : enable verbose mode in the console (default is disabled)\n"
               "--log : path to the log file (default: ~/Documents/Ruvidevi/logs/)\n"
               "--topics : topic list to create at startup : (example 'topic_name_1 topic_type_1 topic_name_2 "
               "topic_type_2')\n"
               "--cassandra : address to the cassandra database if wanted\n"
               "--database folder : folder of the embedded database, one file per keyspace (instead of --cassandra)\n";
    };
    RunResult none = runProgram(kTopic, {"--help"}, env());
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, usage("", "5670"));
    RunResult given = runProgram(kTopic, {"--device", "eth9", "--port", "6001", "--help"}, env());
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(given.out, usage("eth9", "6001"));
}

// "speed" (5 bytes) then type 2 in 4 bytes: the topic list blob of one DOUBLE topic.
const std::string kSpeedDouble = "057370656564" "0402000000";

TEST_F(TopicRun, TopicsInMemory)
{
    startProbe();
    AgentProcess topic;
    topic.start(kTopic, {"--device", "lo", "--port", port, "--topics", "speed DOUBLE label nosuch", "--verbose"}, env());
    // --topics is applied once the agent runs: calls are made once its definition shows the topic.
    const std::string definition = probe.findLine("^DEFINITION Topic .*\"name\": \"speed\", +\"type\": \"DOUBLE\"", 10s);
    ASSERT_NE(definition, "") << probe.dump() << topic.dump();
    for (const char *service : {"\"topicCreate\"", "\"topicAlter\"", "\"topicRemove\"", "\"getAllTopics\""})
        EXPECT_NE(definition.find(service), std::string::npos) << service;
    EXPECT_EQ(definition.find("getLastRecordsForTopic"), std::string::npos);

    struct Case { std::string call; std::string reply; } cases[] = {
        {"getAllTopics t1", "^CALLED allTopics Topic t1 success=true returnCode=Success isConnected=false topicsList=" + std::string(kSpeedDouble) + "$"},
        {"topicCreate - string:speed string:DOUBLE", "^CALLED topicCreated Topic - topicName=speed topicType=2 success=false returnCode=Topic already exists$"},
        {"topicCreate - string:speed string:integer", "^CALLED topicCreated Topic - topicName=speed topicType=1 success=true returnCode=Type has been changed$"},
        {"topicCreate - string:x string:float", "^CALLED topicCreated Topic - topicName=x topicType=0 success=false returnCode=Unknown type$"},
        {"topicCreate - string:word string:STRING", "^CALLED topicCreated Topic - topicName=word topicType=3 success=true returnCode=Success$"},
        {"topicAlter t2 string:missing string:BOOL", "^CALLED topicAltered Topic t2 topicName=missing success=false returnCode=Topic does not exists topicType=4$"},
        {"topicAlter t3 string:word string:DATA", "^CALLED topicAltered Topic t3 topicName=word success=true returnCode=Success topicType=6$"},
    };
    for (const Case &c : cases)
        EXPECT_NE(ask(c.call, c.reply), "") << c.call << "\n" << probe.dump() << topic.dump();
    EXPECT_NE(topic.findLine("unknown value type \"float\" to convert"), "");
    // Polled as the editor polls it, the store logs each of its replies.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(ask("getAllTopics p" + std::to_string(i), "^CALLED allTopics Topic p" + std::to_string(i) + " "), "");
    size_t replies = 0;
    for (const std::string &line : topic.lines())
        replies += line.find("calling probe(") != std::string::npos && line.find(").allTopics on the network") != std::string::npos;
    EXPECT_EQ(replies, 5u) << topic.dump();

    // A value written to the input comes out of the output of the same name.
    probe.writeLine("input got int");
    probe.writeLine("map got Topic speed");
    std::this_thread::sleep_for(500ms);
    // (the probe's subscription may miss the first writes)
    std::string got;
    for (int i = 0; i < 20 && got.empty(); ++i) {
        probe.writeLine("set_input Topic speed 42");
        got = probe.findLine("^INPUT got 42$", 500ms);
    }
    EXPECT_NE(got, "") << probe.dump() << topic.dump();
    // a line a value, at INFO
    EXPECT_NE(topic.findLine(";INFO;inputChanged;speed changed, copy value to output with same name$", 5s), "") << topic.dump();
    EXPECT_EQ(topic.count(";TRACE;inputChanged;"), 0u);

    EXPECT_NE(ask("topicRemove t4 string:speed", "^CALLED topicRemoved Topic t4 topicName=speed success=true returnCode=Success$"), "");
    EXPECT_NE(ask("topicRemove t5 string:speed", "^CALLED topicRemoved Topic t5 topicName=speed success=false returnCode=Topic does not exists$"), "");
    // "word" (4 bytes) of type 6
    EXPECT_NE(ask("getAllTopics t6", "isConnected=false topicsList=04776f7264" "0406000000$"), "") << probe.dump();

    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0);
}

TEST_F(TopicRun, TopicsStoredWithTheirRecords)
{
    TempDir data;
    startProbe();
    auto run = [&](AgentProcess &topic, const std::string &topics) {
        topic.start(kTopic, {"--device", "lo", "--port", port, "--database", data.path(), "--topics", topics, "--verbose"}, env());
    };
    {
        AgentProcess topic;
        run(topic, "n INTEGER");
        const std::string definition = probe.findLine("^DEFINITION Topic .*\"name\": \"n\", +\"type\": \"INTEGER\"", 10s, &from);
        ASSERT_NE(definition, "") << probe.dump() << topic.dump();
        EXPECT_EQ(definition.find("topicRemove"), std::string::npos);
        for (const char *service : {"getTopicRange", "admin_topicDelete", "admin_topicPurge", "getLastRecordsForTopic",
                                    "getRecordsForTopicSince"})
            EXPECT_NE(definition.find(service), std::string::npos) << service;
        EXPECT_NE(ask("getAllTopics t1", "isConnected=true topicsList=016e" "0401000000$"), "") << probe.dump() << topic.dump();

        // Two writes within one flush period give two records, and the output gets both in order.
        probe.writeLine("set_input Topic n 7");
        probe.writeLine("set_input Topic n 8");
        size_t seen = 0;
        EXPECT_NE(topic.findLine("set output n to int 7$", 10s, &seen), "") << topic.dump();
        EXPECT_NE(topic.findLine("set output n to int 8$", 10s, &seen), "") << topic.dump();
        probe.writeLine("set_input Topic n 9");
        EXPECT_NE(topic.findLine("set output n to int 9$", 10s, &seen), "");

        // 3 stored: asking for 3 gives them with Success, asking for 4 gives all with the retry code.
        const std::string all = "[0-9a-f]{16}0e4f4d425f494e54454745525f5400" "0407000000"
                                "08[0-9a-f]{16}0e4f4d425f494e54454745525f5400" "0408000000"
                                "08[0-9a-f]{16}0e4f4d425f494e54454745525f5400" "0409000000$";
        EXPECT_NE(ask("getLastRecordsForTopic - string:n int:3",
                      "^CALLED lastRecordsForTopic Topic - topicName=n asked=3.000000 success=true returnCode=Success records=08" + all), "")
            << probe.dump() << topic.dump();
        EXPECT_NE(ask("getLastRecordsForTopic - string:n int:4",
                      "asked=4.000000 success=false returnCode=Too many records asked, retryving whole topic records=08" + all), "");
        EXPECT_NE(ask("getLastRecordsForTopic - string:n int:0", "asked=0.000000 success=true returnCode=Success records=$"), "");
        EXPECT_NE(ask("getLastRecordsForTopic - string:zz int:1", "topicName=zz asked=1.000000 success=false returnCode=Topic does not exists records=$"), "");
        EXPECT_NE(ask("getRecordsForTopicSince - string:n double:99999999999999", "success=true returnCode=Success records=$"), "");
        EXPECT_NE(ask("getRecordsForTopicSince - string:n double:0", "since=0.000000 success=true returnCode=Success records=08" + all), "");
        EXPECT_NE(ask("getTopicRange - string:n", "^CALLED topicRange Topic - success=true returnCode=Success topicName=n count=3 first=[1-9]"), "");
        EXPECT_NE(ask("admin_topicDelete - string:zz", "topicName=zz success=false returnCode=Topic does not exists$"), "");
        EXPECT_NE(ask("topicCreate - string:n string:INTEGER", "topicName=n topicType=1 success=false returnCode=Topic already exists$"), "");

        topic.sendSignal(SIGTERM);
        EXPECT_EQ(topic.waitExit(), 0);
    }
    {
        // A new start finds the topic and its records in the same folder.
        AgentProcess topic;
        run(topic, "");
        ASSERT_NE(probe.findLine("^DEFINITION Topic ", 10s, &from), "") << topic.dump();
        EXPECT_NE(ask("getTopicRange - string:n", "count=3 "), "") << probe.dump() << topic.dump();
        EXPECT_NE(ask("admin_topicPurge - string:n", "^CALLED admin_topicPurged Topic - topicName=n success=true returnCode=Success$"), "");
        EXPECT_NE(ask("getTopicRange - string:n", "success=true returnCode=Success topicName=n count=0 first=0.000000 last=0.000000"), "");
        EXPECT_NE(ask("admin_topicDelete - string:n", "topicName=n success=true returnCode=Success$"), "");
        EXPECT_NE(ask("getAllTopics t2", "isConnected=true topicsList=$"), "");
        topic.sendSignal(SIGTERM);
        EXPECT_EQ(topic.waitExit(), 0);
    }
}

TEST_F(TopicRun, ADataValueBetweenIntegersIsStoredAndReadBackWithThem)
{
    TempDir data;
    startProbe();
    AgentProcess topic;
    topic.start(kTopic, {"--device", "lo", "--port", port, "--database", data.path(), "--topics", "t_int INTEGER t_dat DATA",
                         "--verbose"}, env());
    ASSERT_NE(probe.findLine("^DEFINITION Topic .*\"name\": \"t_dat\", +\"type\": \"DATA\"", 10s, &from), "")
        << probe.dump() << topic.dump();
    size_t seen = 0;
    for (const char *value : {"1", "2"}) {
        probe.writeLine(std::string("set_input Topic t_int ") + value);
        ASSERT_NE(topic.findLine(std::string("set output t_int to int ") + value + "$", 10s, &seen), "") << topic.dump();
    }
    probe.writeLine("set_input Topic t_dat 0a0b");
    ASSERT_NE(topic.findLine("set output t_dat ", 10s, &seen), "") << topic.dump();
    for (const char *value : {"3", "4", "5"}) {
        probe.writeLine(std::string("set_input Topic t_int ") + value);
        ASSERT_NE(topic.findLine(std::string("set output t_int to int ") + value + "$", 10s, &seen), "") << topic.dump();
    }
    const std::string integer = "08[0-9a-f]{16}0e4f4d425f494e54454745525f5400";   // timestamp, "OMB_INTEGER_T"
    EXPECT_NE(ask("getLastRecordsForTopic - string:t_int int:3",
                  "^CALLED lastRecordsForTopic Topic - topicName=t_int asked=3.000000 success=true returnCode=Success records="
                      + integer + "0403000000" + integer + "0404000000" + integer + "0405000000$"), "")
        << probe.dump() << topic.dump();
    EXPECT_NE(ask("getTopicRange - string:t_int", "topicName=t_int count=5 "), "") << probe.dump();
    // One record of the DATA topic: its timestamp, "OMB_DATA_T" and the bytes.
    EXPECT_NE(ask("getLastRecordsForTopic - string:t_dat int:1",
                  "^CALLED lastRecordsForTopic Topic - topicName=t_dat asked=1.000000 success=true returnCode=Success records="
                  "08[0-9a-f]{16}0b4f4d425f444154415f5400[0-9a-f]{2}"), "")
        << probe.dump() << topic.dump();
    EXPECT_NE(ask("admin_topicDelete - string:t_dat", "topicName=t_dat success=true returnCode=Success$"), "");
    EXPECT_EQ(topic.findLine("data may have been lost", 0ms), "") << topic.dump();
    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0);
}

TEST_F(TopicRun, TopicsStoredInCassandra)
{
    // The CQL peer plays a cluster whose keyspace holds the topic "speed".
    startProbe();
    CqlPeer peer("topic_store");
    {
        AgentProcess topic;
        topic.start(kTopic, {"--device", "lo", "--port", port, "--cassandra", "tcp://127.0.0.1:" + std::to_string(peer.port()),
                             "--verbose"}, env());
        const std::string definition = probe.findLine("^DEFINITION Topic ", 10s, &from);
        ASSERT_NE(definition, "") << probe.dump() << topic.dump();
        EXPECT_NE(definition.find("getTopicRange"), std::string::npos);
        EXPECT_NE(topic.findLine("Connected to cassandra at 127.0.0.1 with port " + std::to_string(peer.port())), "")
            << topic.dump();
        EXPECT_NE(ask("getAllTopics t1", "isConnected=true topicsList=" + std::string(kSpeedDouble) + "$"), "")
            << probe.dump() << topic.dump();
        topic.sendSignal(SIGTERM);
        EXPECT_EQ(topic.waitExit(), 0);
    }
    EXPECT_TRUE(peer.succeeded());

    // A cluster that asks for a login the topic store cannot give: a clear error, and the end.
    CqlPeer login("login_required");
    RunResult r = runProgram(kTopic, {"--device", "lo", "--port", port, "--cassandra", "127.0.0.1:" + std::to_string(login.port())},
                             env());
    const std::string output = r.out + r.err;
    EXPECT_NE(output.find("Could not connect to Cassandra at 127.0.0.1 with port " + std::to_string(login.port())
                            + " : the server at 127.0.0.1:" + std::to_string(login.port()) + " asks for a login"),
              std::string::npos)
        << output;
    EXPECT_TRUE(login.succeeded());

    EXPECT_EQ(r.status, 1) << output;

    // A cluster that refuses the list of its keyspaces: the error, and the end as for a cluster
    // out of reach (status 1).
    CqlPeer refusing("keyspaces_unreadable");
    r = runProgram(kTopic, {"--device", "lo", "--port", port, "--cassandra", "127.0.0.1:" + std::to_string(refusing.port())}, env());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("Could not find or create keyspace for agent Topic : User writer has no SELECT permission"),
              std::string::npos)
        << r.out << r.err;
    EXPECT_TRUE(refusing.succeeded());
}

// A name that cannot name an input, from a peer, is refused with a clear reply and the store
// goes on, in memory and with a database; a type text that names no type changes nothing.
TEST_F(TopicRun, ABadTopicNameOrTypeIsRefusedAndTheStoreGoesOn)
{
    TempDir data;
    startProbe();
    for (const bool stored : {false, true}) {
        AgentProcess topic;
        std::vector<std::string> args{"--device", "lo", "--port", port, "--topics", "temp INTEGER", "--verbose"};
        if (stored)
            args.insert(args.end(), {"--database", data.path()});
        topic.start(kTopic, args, env());
        ASSERT_NE(probe.findLine("^DEFINITION Topic .*\"name\": \"temp\"", 10s, &from), "") << probe.dump() << topic.dump();
        struct Case { std::string call, reply; } cases[] = {
            {"topicCreate - string: string:INTEGER",
             "^CALLED topicCreated Topic - topicName= topicType=1 success=false returnCode=Invalid topic name: the name is empty$"},
            {"topicCreate - lines:a|b string:INTEGER",
             "^CALLED topicCreated Topic - topicName=a b topicType=1 success=false returnCode=Invalid topic name: the name holds a tab or a line end$"},
            {"topicAlter t1 string: string:DOUBLE",
             "^CALLED topicAltered Topic t1 topicName= success=false returnCode=Invalid topic name: the name is empty topicType=2$"},
            {"topicAlter t2 string:temp string:FOO",
             "^CALLED topicAltered Topic t2 topicName=temp success=false returnCode=Unknown type topicType=0$"},
            {"topicCreate - string:q string:BOOL", "^CALLED topicCreated Topic - topicName=q topicType=4 success=true returnCode=Success$"},
            // "temp" (4 bytes) INTEGER, "q" BOOL
            {"getAllTopics t3", "^CALLED allTopics Topic t3 .*topicsList=0474656d70" "0401000000" "0171" "0404000000$"},
        };
        for (const Case &c : cases)
            EXPECT_NE(ask(c.call, c.reply), "") << stored << " " << c.call << "\n" << probe.dump() << topic.dump();
        EXPECT_NE(topic.findLine("topic name '' refused: the name is empty", 0ms), "") << topic.dump();
        topic.sendSignal(SIGTERM);
        EXPECT_EQ(topic.waitExit(), 0) << topic.dump();
    }

    // A topic stored with an empty name (by an earlier build) is skipped with a warning at start.
    {
        ombtopic::TopicDatabase database(ombstorage::openSqliteSession(data.path()));
        std::string error;
        ASSERT_TRUE(database.open("Topic", error)) << error;
        ASSERT_EQ(database.addTopic("", 1), 0);
    }
    AgentProcess topic;
    topic.start(kTopic, {"--device", "lo", "--port", port, "--database", data.path(), "--verbose"}, env());
    EXPECT_NE(probe.findLine("^DEFINITION Topic .*\"name\": \"q\"", 10s, &from), "") << probe.dump() << topic.dump();
    EXPECT_NE(topic.findLine("stored topic '' skipped: the name is empty", 0ms), "") << topic.dump();
    EXPECT_NE(ask("topicCreate - string:other string:INTEGER", "topicName=other topicType=1 success=true returnCode=Success$"), "")
        << probe.dump() << topic.dump();
    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0) << topic.dump();
}

// --topics with an odd number of words creates no topic, without a word.
TEST_F(TopicRun, AnOddNumberOfTopicWordsCreatesNothing)
{
    startProbe();
    AgentProcess topic;
    topic.start(kTopic, {"--device", "lo", "--port", port, "--topics", "a INTEGER b", "--verbose"}, env());
    // (Asked once the store is on the network, so after --topics was applied.)
    ASSERT_NE(probe.findLine("^DEFINITION Topic .*\"getAllTopics\"", 10s), "") << probe.dump() << topic.dump();
    EXPECT_NE(ask("getAllTopics t1", "isConnected=false topicsList=$"), "") << probe.dump() << topic.dump();
    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0);
    EXPECT_EQ(topic.count("applyTopicsOption"), 0u) << topic.dump();
}

// A store that cannot keep the topics ends the program with status 1 and says why: nothing is
// left to run in memory as if it were stored.
TEST_F(TopicRun, AStoreThatCannotBeHadEndsTheProgram)
{
    const std::string file = home.write("not_a_folder", "x");
    struct Case {
        std::vector<std::string> args;
        std::string err;   // within standard output and error
    } cases[] = {
        {{"--database", ""}, "option '--database' needs a path"},
        {{"--database", file}, "Could not open the database folder " + file + " : "},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"--device", "lo", "--port", port};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = runProgram(kTopic, args, env());
        EXPECT_EQ(r.status, 1) << c.err << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.err), std::string::npos) << r.out << r.err;
    }
}

// A bad option (unknown, single-letter, without its value) prints the usage text and the next
// options are read; words that are no option are passed over. The store then runs as asked by
// the rest: here in memory, since "--databse" is no option and "--database" came without a value.
TEST_F(TopicRun, BadOptionsPrintTheUsageTextAndTheStoreStarts)
{
    startProbe();
    AgentProcess topic;
    topic.start(kTopic, {"--databse", home.path(), "-p", "--device", "lo", "stray", "--port", port, "--database"}, env());
    ASSERT_NE(probe.findLine("^DEFINITION Topic .*\"getAllTopics\"", 10s), "") << probe.dump() << topic.dump();
    EXPECT_EQ(topic.count("^Usage example:$"), 3u) << topic.dump();
    EXPECT_EQ(topic.count("unknown option|needs a value|unexpected argument"), 0u) << topic.dump();
    EXPECT_NE(ask("getAllTopics t1", "isConnected=false topicsList=$"), "") << probe.dump() << topic.dump();
    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0);
}

// "~" in --database is the home folder, also when the shell did not expand it.
TEST_F(TopicRun, TheDatabaseFolderMayStartAtHome)
{
    startProbe();
    AgentProcess topic;
    topic.start(kTopic, {"--device", "lo", "--port", port, "--database", "~/topics", "--verbose"}, env());
    EXPECT_NE(topic.findLine("Connected to the database in " + home.path() + "/topics$"), "") << topic.dump();
    EXPECT_NE(probe.findLine("^DEFINITION Topic .*\"getTopicRange\"", 10s), "") << probe.dump() << topic.dump();
    topic.sendSignal(SIGTERM);
    EXPECT_EQ(topic.waitExit(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/topics"));
}

TEST_F(TopicRun, AnAgentNameThatMakesNoKeyspaceNameIsRefused)
{
    TempDir data;
    RunResult r = runProgram(kTopic, {"--device", "lo", "--port", port, "--database", data.path(), "--name", "my topics"}, env());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the keyspace name \"my topics_topic\" is not valid"), std::string::npos) << r.err << r.out;
}

} // namespace
