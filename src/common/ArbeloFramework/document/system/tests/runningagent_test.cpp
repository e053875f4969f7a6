// Running agent records: the peer's and host's values and their copies, muted outputs, clones.
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/runningagentinfo.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::object;

// Checks what a running agent record answers while its peer and host exist and after they are
// deleted. A record made from plain strings has neither and returns the strings; one made from a
// peer and a host answers with their values. The records and clones only refer to these objects,
// so the tests delete them by hand and then look at what is left. The last test follows the muting
// of an output at two levels, the record and the output itself.
TEST(RunningAgents, RecordWithoutPeer)
{
    RunningAgentInfo record("10.0.0.2", "host", "agent --port 5670", "agent", nullptr);
    EXPECT_EQ(record.peer(), nullptr);
    EXPECT_EQ(record.host(), nullptr);
    // No uuid was passed in, so the record made its own; 36 characters is a uuid in text form
    // without braces.
    EXPECT_EQ(record.agentUuid().size(), 36);
    EXPECT_EQ(record.peerUuid(), "");
    EXPECT_EQ(record.ipAddress(), "10.0.0.2");
    EXPECT_EQ(record.commandLine(), "agent --port 5670");
    EXPECT_EQ(record.agentName(), "agent");
}

TEST(RunningAgents, PeerAndHostValues)
{
    auto* host = new Host("10.0.0.1", "machine");
    host->setmacAddress("aa:bb");
    auto* peer = new Peer(host, "peer-uuid", "10.0.0.1:5000", "agent --name a", "v1", "4.0", nullptr);
    RunningAgentInfo record(peer, host, "agent-uuid", "a", nullptr);
    EXPECT_EQ(record.peerUuid(), "peer-uuid");
    EXPECT_EQ(record.hostname(), "machine");
    EXPECT_EQ(record.macAddress(), "aa:bb");
    QSignalSpy commandLines(&record, &RunningAgentInfo::commandLineChanged);
    // The setter stores the value and notifies, but the getter keeps answering with the peer's
    // command line as long as there is a peer.
    record.setcommandLine("own");
    EXPECT_EQ(commandLines.count(), 1);
    EXPECT_EQ(record.commandLine(), "agent --name a");
    QSignalSpy peers(&record, &RunningAgentInfo::peerChanged);
    // Without the peer the record's own value, "own", comes to light.
    delete peer;
    EXPECT_EQ(peers.count(), 1);
    EXPECT_EQ(record.commandLine(), "own");

    // Peer gone, host alive: the clone is built from the strings and keeps the host.
    std::unique_ptr<RunningAgentInfo> clone(record.clone());
    EXPECT_EQ(clone->peer(), nullptr);
    EXPECT_EQ(clone->host(), host);
    EXPECT_EQ(clone->agentUuid(), "agent-uuid");
    // The host is shared by the record and its clone, and both must let go of it. The record was
    // made from the objects and has no address text to fall back on, so it answers with an empty
    // one.
    delete host;
    EXPECT_EQ(record.ipAddress(), "");
    EXPECT_EQ(clone->host(), nullptr);
}

TEST(RunningAgents, ClonesOutliveTheirPeerAndHost)
{
    auto* host = new Host("10.0.0.1", "machine");
    auto* peer = new Peer(host, "peer-uuid", "", "agent --name a", "", "", nullptr);
    ConflictingRunningAgentInfo record(peer, host, "agent-uuid", "a", nullptr);
    EXPECT_TRUE(record.isConflictingAgentInfo());
    record.loadDefinitionFromJson(object(R"({"outputs":[{"name":"o","type":"INTEGER"}]})"));
    record.setmappingsJson(QJsonArray({"m"}));
    record.setstate("running");
    record.updateOutputIsMuted("o", true);
    std::unique_ptr<RunningAgentInfo> clone(record.clone());
    // Cloning the conflicting subclass gives a plain RunningAgentInfo; just the flag carries over.
    // The meta-object's class name shows the real type of the clone.
    EXPECT_EQ(QString::fromLatin1(clone->metaObject()->className()), "RunningAgentInfo");
    EXPECT_TRUE(clone->isConflictingAgentInfo());
    EXPECT_EQ(clone->peer(), peer);
    EXPECT_EQ(clone->definitionJson(), record.definitionJson());
    EXPECT_EQ(clone->mappingsJson(), QJsonArray({"m"}));
    EXPECT_EQ(clone->state(), "running");
    EXPECT_FALSE(clone->definition().getOutput("o")->isMuted()); // built afresh from the JSON
    // This clone was made while both were alive, so it must have taken over their texts then; it
    // still gives them after the deletion.
    delete peer;
    delete host;
    EXPECT_EQ(clone->peerUuid(), "peer-uuid");
    EXPECT_EQ(clone->commandLine(), "agent --name a");
    EXPECT_EQ(clone->ipAddress(), "10.0.0.1");
    EXPECT_EQ(clone->hostname(), "machine");
}

TEST(RunningAgents, MutedOutputs)
{
    RunningAgentInfo record("ip", "host", "cmd", "agent", nullptr);
    record.loadDefinitionFromJson(object(R"({"inputs":[{"name":"i","type":"BOOL"}],"outputs":[{"name":"o","type":"BOOL"}]})"));
    QSignalSpy outputs(&record, &RunningAgentInfo::outputIsMutedChanged);
    QSignalSpy io(record.definition().getOutput("o"), &IO::isMutedChanged);
    record.updateOutputIsMuted("o", false); // unchanged: the record still tells
    EXPECT_EQ(outputs.count(), 1);
    EXPECT_EQ(io.count(), 0);
    // The expected warning has to be registered before the call that logs it. "i" exists, but as
    // an input, so no output is found and the signal count stays at 1.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Output.*i.*doesn't exist for"));
    record.updateOutputIsMuted("i", true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("doesn't exist for"));
    record.updateOutputIsMuted("", true);
    EXPECT_EQ(outputs.count(), 1);

    Class* agentClass = new LibraryModelTest::ListClass();
    ConflictingRunningAgentInfo conflicting(new Peer(new Host("h", "h"), ""), new Host("h", "h"), "u", "n", nullptr);
    conflicting.setagentClass(agentClass);
    QSignalSpy classes(&conflicting, &ConflictingRunningAgentInfo::agentClassChanged);
    // Destroying the class must clear the record's pointer and notify once.
    delete agentClass;
    EXPECT_EQ(classes.count(), 1);
    EXPECT_EQ(conflicting.agentClass(), nullptr);
    // The peer has a host of its own, separate from the record's. It is deleted first, because it
    // can be reached only through the peer.
    delete conflicting.peer()->host();
    delete conflicting.peer();
    delete conflicting.host();
}
