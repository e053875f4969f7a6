// The CQL session against a protocol peer on 127.0.0.1 (tests/cql_peer.py): the peer compares every
// frame the session sends with python3-cassandra's encoding of the expected request and answers with
// results, errors of the server and malformed frames.
#include "storage.h"

#include "cql_peer_process.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ombstorage;
using namespace std::chrono_literals;
using S = StatementId;

namespace {

// Fixed ids rather than fresh ones, because the peer compares the session's frames with the
// requests it expects.
const Uuid topicId = *Uuid::parse("04afc000-833b-11ee-8000-0123456789ab");
const Uuid recordId = *Uuid::parse("04afc001-833b-11ee-8000-0123456789ab");

CqlOptions options(uint16_t port, std::vector<std::string> *logged = nullptr)
{
    CqlOptions o;
    o.contactPoints = {"127.0.0.1"};
    o.port = port;
    o.connectTimeoutMs = 5000;
    // Short, because the "no reply" case of the malformed replies waits it out in full; the first
    // test raises it to 10000.
    o.requestTimeoutMs = 400;
    // Lets the next statement connect at once after a lost connection; the malformed replies
    // follow one another without a pause between the statements.
    o.reconnectDelayMs = 0;
    // The session's log callback writes through this pointer, so the vector must outlive the
    // session.
    if (logged)
        o.log = [logged](LogLevel, const std::string &message) { logged->push_back(message); };
    return o;
}

std::optional<StorageError> failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const StorageError &e) {
        // Returned by value so that the caller can look at both what() and isOutage() after the
        // catch. Exceptions of other types pass through and fail the test.
        return e;
    }
    return std::nullopt;
}

std::string errorOf(const std::function<void()> &f)
{
    const auto failure = failureOf(f);
    // The text for success contains none of the messages the tests look for, so a missing error
    // fails their checks.
    return failure ? failure->what() : "(no error)";
}

} // namespace

TEST(CqlSessionTest, StatementsTravelAsTheProtocolSaysAndResultsReadBack)
{
    CqlPeer peer("session");
    std::vector<std::string> logged;
    CqlOptions o = options(peer.port(), &logged);
    o.requestTimeoutMs = 10000;
    o.user = "writer";
    o.password = "s3cret pass";
    {
        // The session lives in this block so that its connection is closed before peer.succeeded()
        // waits for the peer to exit.
        auto session = openCqlSession(o);

        Result keyspaces = session->execute({S::TopicListKeyspaces});
        ASSERT_EQ(keyspaces.rows.size(), 2u);
        EXPECT_EQ(keyspaces.columns, (std::vector<std::string>{"keyspace_name", "durable_writes", "replication"}));
        EXPECT_EQ(valueOr<std::string>(keyspaces.at(1, "keyspace_name")), "agent_topic");
        EXPECT_EQ(valueOr<bool>(keyspaces.at(0, "durable_writes")), true);
        EXPECT_TRUE(std::holds_alternative<Blob>(keyspaces.at(0, "replication")));   // a map: its raw bytes

        session->execute({S::TopicCreateKeyspace, {}, "Agent_topic"});
        session->execute({S::TopicUse, {}, "Agent_topic"});
        session->execute({S::TopicInsertTopic, {topicId, std::string("temperature"), int8_t(2)}});
        session->execute({S::TopicInsertTopic, {recordId, std::string("pression \xc3\xa9"), int8_t(-3)}});

        // Edge values for the encoding: 49530500000000 is 13:45:30.5, day -1 is 1969-12-31, 1 <<
        // 40 needs more than 32 bits and the last value is null.
        session->execute({S::RecImportRecord,
                          {recordId, Date{19844}, TimeOfDay{49530500000000}, Date{-1}, TimeOfDay{0}, int64_t(1) << 40,
                           int32_t(50000), int32_t(7), std::string("run 1"), false, true, Value{}}});

        Result pages = session->execute({S::RecSelectMaxBucketIsRaw, {recordId}});
        ASSERT_EQ(pages.rows.size(), 3u);
        EXPECT_EQ(valueOr<int32_t>(pages.at(0, "max_bucket")), 7);
        EXPECT_EQ(valueOr<bool>(pages.at(0, "is_raw")), true);
        EXPECT_EQ(valueOr<int32_t>(pages.at(1, "max_bucket")), -8);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(pages.at(1, "is_raw")));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(pages.at(2, "max_bucket")));   // empty int: null

        Result doubles = session->execute({S::TopicSelectDouble, {topicId}});
        ASSERT_EQ(doubles.rows.size(), 1u);
        EXPECT_EQ(valueOr<Uuid>(doubles.at(0, "id_record")), recordId);
        EXPECT_EQ(valueOr<double>(doubles.at(0, "value")), 1.5);

        // The second row holds an empty blob, which has to travel as a value of length 0 and not
        // as a null, whose length is -1.
        session->executeBatch({{S::TopicInsertData, {topicId, recordId, Blob{0, 1, 0xff}}},
                               {S::TopicInsertData, {topicId, topicId, Blob{}}}});

        // The server refuses a statement, or cannot do the work now: the error says which.
        const auto refused = failureOf([&] { session->execute({S::TopicInsertTopic, {topicId, std::string("x"), int8_t(1)}}); });
        ASSERT_TRUE(refused);
        EXPECT_STREQ(refused->what(), "Invalid STRING constant (x) for \"topic_type\" of type tinyint");
        // An outage marks an error that may pass later, so the statement is worth another try; a
        // refused value would fail again the same way.
        EXPECT_FALSE(refused->isOutage());
        // Not wrapped in failureOf: the session has to prepare the statement anew by itself, and
        // an exception here would fail the test.
        session->execute({S::TopicInsertTopic, {topicId, std::string("y"), int8_t(1)}});   // re-prepared
        const auto timedOut = failureOf([&] { session->execute({S::TopicInsertTopic, {topicId, std::string("z"), int8_t(1)}}); });
        ASSERT_TRUE(timedOut);
        EXPECT_STREQ(timedOut->what(), "Operation timed out - received only 0 responses.");
        EXPECT_TRUE(timedOut->isOutage());
    }
    EXPECT_TRUE(peer.succeeded());
    bool warned = false;
    for (const std::string &line : logged) {
        // Looks for the first word of the password, so a line that prints just that part of it is
        // found too.
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        warned = warned || line.find("Batch is large") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST(CqlSessionTest, ALoginAskedForWithoutAUserIsAClearError)
{
    CqlPeer peer("login_required");
    CqlOptions o = options(peer.port());
    // Without a user the login asked for fails with a clear error.
    const std::string error = errorOf([&] { openCqlSession(o); });
    EXPECT_NE(error.find("asks for a login"), std::string::npos) << error;
    EXPECT_NE(error.find("PasswordAuthenticator"), std::string::npos) << error;
    EXPECT_TRUE(peer.succeeded());
}

TEST(CqlSessionTest, LoginFailuresAndServersOfOtherVersionsGiveClearErrors)
{
    {
        CqlPeer peer("refused_login");
        CqlOptions o = options(peer.port());
        o.user = "writer";
        o.password = "wrong";
        const std::string error = errorOf([&] { openCqlSession(o); });
        EXPECT_EQ(error, "login as writer refused: Provided username writer and/or password are incorrect");
        EXPECT_TRUE(peer.succeeded());
    }
    {
        CqlPeer peer("old_server");
        const std::string error = errorOf([&] { openCqlSession(options(peer.port())); });
        EXPECT_NE(error.find("does not accept protocol version 4: Invalid or unsupported protocol version (4)"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(peer.succeeded());
    }
    {
        // Nobody listening: the port of a peer that has ended.
        uint16_t port;
        {
            CqlPeer peer("login_required");
            port = peer.port();
            CqlOptions o = options(port);
            // The attempt gives the peer a client to run its scenario with; the error is the
            // subject of the test above and is not looked at here.
            errorOf([&] { openCqlSession(o); });
        }
        CqlOptions o = options(port);
        // Both are loopback addresses, and the error has to name the two of them, so that the
        // failure of one contact point does not hide that of the other.
        o.contactPoints = {"127.0.0.1", "127.0.0.2"};
        const std::string error = errorOf([&] { openCqlSession(o); });
        EXPECT_NE(error.find("cannot connect to 127.0.0.1:" + std::to_string(port)), std::string::npos) << error;
        EXPECT_NE(error.find("cannot connect to 127.0.0.2:"), std::string::npos) << error;
    }
}

TEST(CqlSessionTest, MalformedRepliesGiveClearErrorsAndTheSessionConnectsAgain)
{
    CqlPeer peer("malformed");
    auto session = openCqlSession(options(peer.port()));
    // Sent once: the test does not choose the keyspace again after the connections lost below.
    session->execute({S::TopicUse, {}, "Agent_topic"});
    std::this_thread::sleep_for(300ms);   // the peer closes this connection meanwhile

    // In the order of the peer's cases.
    const char *cases[][2] = {
        {"truncated rows", "malformed result from the server: it ends"},
        {"a row count the body cannot hold", "2147483647 rows of 1 columns in a body of"},
        {"an int cell of 3 bytes", "malformed cell from the server: a int of 3 bytes"},
        {"types nested 100 deep", "types nested more than 16 deep"},
        {"an unknown type id", "unknown type id 30583"},
        {"an unknown result kind", "unknown result kind 99"},
        {"a version byte of another protocol", "version byte 133 is not a version 4 response"},
        {"a length beyond the protocol's limit", "beyond the protocol's limit of 256 MB"},
        {"a compressed body", "a compressed body although no compression was agreed"},
        {"the connection closed in a frame", "in the middle of a frame"},
        {"no reply", "no answer from 127.0.0.1:"},
        {"a READY instead of a RESULT", "READY instead of a RESULT"},
        {"a truncated error", "malformed error from the server"},
    };
    // The peer gives its bad replies in a fixed order, so this table and the peer's scenario must
    // change together. In the version case, 133 is 128 for a response plus 5, where a version 4
    // response has 132.
    for (const auto &[name, expected] : cases) {
        const auto failure = failureOf([&] { session->execute({S::TopicSelectTopics}); });
        ASSERT_TRUE(failure) << name;
        EXPECT_NE(std::string(failure->what()).find(expected), std::string::npos) << name << ": " << failure->what();
        EXPECT_TRUE(failure->isOutage()) << name;   // the connection's state is unknown: it may pass later
    }
    // After the thirteen failures the same session object has to connect again and read a good
    // result.
    Result topics = session->execute({S::TopicSelectTopics});
    ASSERT_EQ(topics.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(topics.at(0, "topic_name")), "temperature");
    EXPECT_EQ(valueOr<int8_t>(topics.at(0, "topic_type")), 2);
    // Closes the connection, so that the peer can end, before its exit is waited for.
    session.reset();
    EXPECT_TRUE(peer.succeeded());
}

TEST(CqlSessionTest, StatementsEachOnTheirOwnWithSeveralInFlight)
{
    CqlPeer peer("each");
    auto session = openCqlSession(options(peer.port()));
    session->execute({S::TopicUse, {}, "Agent_topic"});
    // The statements share one topic and one record; the int is what tells them apart, as in the
    // peer's answer "Invalid value 3".
    auto inserts = [](std::vector<int32_t> values) {
        std::vector<Statement> out;
        for (int32_t v : values)
            out.push_back({S::TopicInsertInt, {topicId, recordId, v}});
        return out;
    };
    // What each answer says, whatever the order the server answers in.
    auto outcomes = session->executeEach(inserts({1, 2, 3, 4}), 4);
    ASSERT_EQ(outcomes.size(), 4u);
    // Index i holds the error of statement i, or nothing when it succeeded. Value 2 meets an
    // overload, which may pass, and value 3 a refusal, which will not; 1 and 4 go through beside
    // them.
    EXPECT_FALSE(outcomes[0]);
    ASSERT_TRUE(outcomes[1]);
    EXPECT_STREQ(outcomes[1]->what(), "Server is overloaded");
    EXPECT_TRUE(outcomes[1]->isOutage());
    ASSERT_TRUE(outcomes[2]);
    EXPECT_STREQ(outcomes[2]->what(), "Invalid value 3");
    EXPECT_FALSE(outcomes[2]->isOutage());
    EXPECT_FALSE(outcomes[3]);
    // A value that cannot be bound is refused before anything is sent; the others go.
    auto second = inserts({5, 6});
    // The text goes in the middle, giving 5, "seven", 6, so the outcomes on both sides must keep
    // their index although this statement is not sent.
    second.insert(second.begin() + 1, Statement{S::TopicInsertInt, {topicId, recordId, std::string("seven")}});
    outcomes = session->executeEach(second, 3);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0]);
    ASSERT_TRUE(outcomes[1]);
    EXPECT_FALSE(outcomes[1]->isOutage());
    EXPECT_FALSE(outcomes[2]);
    // The connection lost within a window: its unanswered statements and those after it share the
    // outage, and nothing more is sent.
    outcomes = session->executeEach(inserts({7, 8, 9, 10, 11}), 3);
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_FALSE(outcomes[0]);
    // Value 7 was answered before the connection went; 8 to 11 carry the outage, although a window
    // of 3 cannot have had all four of them in flight.
    for (size_t i = 1; i < 5; ++i) {
        ASSERT_TRUE(outcomes[i]) << i;
        EXPECT_TRUE(outcomes[i]->isOutage()) << i;
    }
    EXPECT_TRUE(peer.succeeded());
}
