// Agents encountered per host, and the log of a simulation context.
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemsimulationcontext.h"
#include "document/systemdocument.h"
#include "global/networkconfiguration.h"
#include "librarymodel_test_support.h"

// Exercises the per-host records of encountered agents and the log that a simulation context
// keeps. The agent tests build a record from a Host or from a bare address and name, create agents
// through it, then change the host, the document or the network configuration and check that
// lookups and signals follow. Agents are found by uuid or by an equivalent command line, and a
// record outlives its Host. The local address in NetworkConfiguration is shared by the whole
// process, so the test that sets it also clears it. The context test follows uuid and entries
// through copies.
TEST(EncounteredAgents, LaunchableWhenTheHostHasALauncher)
{
    Host host("10.0.0.5", "machine");
    // The host is declared first and so destroyed last: the record never loses its Host in this
    // test.
    EncounteredAgentsOnHost record(&host, nullptr);
    EXPECT_FALSE(record.canBeLaunched());
    QSignalSpy launchable(&record, &EncounteredAgentsOnHost::canBeLaunchedChanged);
    EncounteredAgentInfo* agent = record.createEncounteredAgentInfo("app --port 5670 --name x", QString());
    // An empty uuid makes the record draw one. 36 characters are 32 hexadecimal digits and 4
    // hyphens, without braces.
    EXPECT_EQ(agent->uuid().size(), 36);
    EXPECT_FALSE(record.canBeLaunched());
    host.setlauncherUUID("launcher");
    EXPECT_TRUE(agent->canBeLaunched());
    EXPECT_TRUE(record.canBeLaunched());
    host.setlauncherUUID("");
    EXPECT_FALSE(record.canBeLaunched());
    // One signal for false to true when the launcher uuid is set, one for true to false when it is
    // emptied. Creating the agent changed nothing and adds none.
    EXPECT_EQ(launchable.count(), 2);
    NetworkConfiguration::instance()->setcurrentIpAddress("10.0.0.5");
    EXPECT_TRUE(agent->isOnLocalMachine());
    EXPECT_TRUE(host.isLocalMachine());
    NetworkConfiguration::instance()->setcurrentIpAddress("");
}

TEST(EncounteredAgents, EquivalentCommandLines)
{
    EncounteredAgentsOnHost record("10.0.0.6", "m", nullptr);
    EncounteredAgentInfo* agent = record.createEncounteredAgentInfo("app --port 5670 --name x", "a1");
    // The order of the options does not matter, but the program, the case of an option name and
    // the presence of each option do.
    const std::pair<const char*, bool> cases[] = {
        {"app --name x --port 5670", true},
        {"other --port 5670 --name x", false},
        {"app --PORT 5670 --name x", false},
        {"app --port 5670", false},
        {"", false},
    };
    for (const auto& [commandLine, found] : cases)
        EXPECT_EQ(record.getExistingEncounteredAgentInfo(commandLine) == agent, found) << commandLine;
    EXPECT_EQ(record.getExistingEncounteredAgentInfoFromUuid(""), nullptr);
    EXPECT_EQ(record.getExistingEncounteredAgentInfoFromUuid("a1"), agent);
    // Two agents under one uuid: both listed, the later one indexed.
    EncounteredAgentInfo* twin = record.createEncounteredAgentInfo("app2", "a1");
    EXPECT_EQ(record.agents().size(), 2);
    EXPECT_EQ(record.getExistingEncounteredAgentInfoFromUuid("a1"), twin);
    QSignalSpy commandLines(twin, &EncounteredAgentInfo::commandLineChanged);
    record.updateEncounteredAgentInfoCommandLine(twin, "app3");
    record.updateEncounteredAgentInfoCommandLine(twin, "app3");
    // The second update carries the same text, so it emits nothing.
    EXPECT_EQ(commandLines.count(), 1);

    QPointer<EncounteredAgentInfo> guard(twin);
    record.deleteEncounteredAgentInfo(twin);
    EXPECT_EQ(record.agents().size(), 1);
    // The uuid index held the twin alone. The first agent is still listed, but is not put back
    // into the index under a1.
    EXPECT_EQ(record.getExistingEncounteredAgentInfoFromUuid("a1"), nullptr);
    EXPECT_FALSE(guard.isNull()); // deleted when the event loop runs
    // No event loop runs in this test, so the queued deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("EncounteredAgentInfo does not exist with uuid"));
    record.deleteEncounteredAgentInfo(QStringLiteral("unknown"));
    // The earlier of two agents under one uuid goes: the later one, still listed, is still found
    // (and deleted) by it.
    EncounteredAgentInfo* older = record.createEncounteredAgentInfo("b1", "b");
    EncounteredAgentInfo* newer = record.createEncounteredAgentInfo("b2", "b");
    record.deleteEncounteredAgentInfo(older);
    EXPECT_EQ(record.getExistingEncounteredAgentInfoFromUuid("b"), newer);
    record.deleteEncounteredAgentInfo(QStringLiteral("b"));
    // The twin, older and newer are gone; the agent created first is the one left.
    EXPECT_EQ(record.agents().size(), 1);
}

TEST(EncounteredAgents, RecordsReadFromADocument)
{
    SystemDocument document;
    Host* known = document.createHost("10.0.0.7", "known");
    known->setmacAddress("11:22");
    // Built from strings, the record has no Host until updateBackrefs looks one up in the document
    // by address.
    EncounteredAgentsOnHost loaded("10.0.0.7", "known", nullptr);
    loaded.createEncounteredAgentInfo("app", QString());
    EXPECT_EQ(loaded.macAddress(), "");
    loaded.updateBackrefs(&document);
    EXPECT_EQ(loaded.host(), known);
    EXPECT_EQ(known->macAddress(), ""); // the stored (empty) address wins
    // The link also reaches agents created before the host was known.
    EXPECT_EQ(loaded.agents().first()->host(), known);

    EncounteredAgentsOnHost unknown("10.0.0.8", "new", nullptr);
    unknown.setmacAddress("aa");
    // The document has no host at this address, so the call creates one there and hands it the
    // stored MAC address.
    unknown.updateBackrefs(&document);
    ASSERT_TRUE(unknown.host());
    EXPECT_EQ(document.getHost("10.0.0.8"), unknown.host());
    EXPECT_EQ(unknown.host()->macAddress(), "aa");

    // A destroyed host leaves the record with its own copies.
    auto* host = new Host("10.0.0.9", "gone");
    EncounteredAgentsOnHost withHost(host, nullptr);
    EncounteredAgentInfo* agent = withHost.createEncounteredAgentInfo("app", QString());
    host->setlauncherUUID("l");
    EXPECT_TRUE(withHost.canBeLaunched());
    QSignalSpy hosts(&withHost, &EncounteredAgentsOnHost::hostChanged);
    delete host;
    EXPECT_EQ(hosts.count(), 1);
    EXPECT_EQ(agent->host(), nullptr);
    EXPECT_FALSE(agent->canBeLaunched());
    EXPECT_FALSE(withHost.canBeLaunched());
    // Built from a Host, this record has no address of its own to fall back on.
    EXPECT_EQ(withHost.ipAddress(), "");
    EXPECT_EQ(loaded.ipAddress(), "10.0.0.7");
}

TEST(SimulationContexts, Log)
{
    SystemSimulationContext first;
    SystemSimulationContext second;
    EXPECT_NE(first.uuid(), second.uuid());
    QStringList report = first.getLogRepport();
    // A new context already holds one entry, the one that tells of its creation.
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(QRegularExpression("^" + first.uuid()
                                   + " - \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} - New context initialized$")
                    .match(report.first())
                    .hasMatch())
        << report.first().toStdString();
    first.logEntry("one");
    // The copy takes over the uuid and the two entries so far, then logs on its own: 2 + 2 = 4
    // entries there, while the first context stays at 2.
    SystemSimulationContext copy = first;
    copy.logEntry("two");
    copy.logEntry("three");
    EXPECT_EQ(first.getLogRepport().size(), 2);
    report = copy.getLogRepport();
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(copy.uuid(), first.uuid());
    EXPECT_TRUE(report.at(2).endsWith(" - two") && report.at(3).endsWith(" - three"));
    // Each entry holds the local date and time it was logged at, as its line shows it.
    const auto entries = copy.entries();
    ASSERT_EQ(entries.size(), 4);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).dateTime.timeSpec(), Qt::LocalTime);
        // The entry must be at most a minute away from now, which leaves room for a slow run yet
        // catches a time read in the wrong zone.
        EXPECT_LE(std::abs(entries.at(i).dateTime.msecsTo(QDateTime::currentDateTime())), 60000);
        EXPECT_EQ(report.at(i), copy.uuid() + " - " + entries.at(i).dateTime.toString(Qt::ISODateWithMs) + " - "
                                    + entries.at(i).text);
    }

    // Copies made before the identity is first asked for share it all the same.
    SystemSimulationContext fresh;
    const SystemSimulationContext copied(fresh);
    SystemSimulationContext assigned;
    // Assignment replaces the identity of the target as well as its entries.
    assigned = fresh;
    EXPECT_FALSE(fresh.uuid().isEmpty());
    EXPECT_EQ(copied.uuid(), fresh.uuid());
    EXPECT_EQ(assigned.uuid(), fresh.uuid());
    EXPECT_NE(fresh.uuid(), first.uuid());
    EXPECT_TRUE(assigned.getLogRepport().first().startsWith(fresh.uuid() + " - "));
}
