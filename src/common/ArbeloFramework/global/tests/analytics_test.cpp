// Usage analytics and its tracking client, against a recording HTTP server on 127.0.0.1.
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "arbeloframework_test_support.h"
#include "analytics_test_access.h"
#include "httprecorder.h"
#include "global/analytics.h"
#include "global/arbelosettings.h"
#include "global/piwiktracker.h"

namespace {

class AnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(recorder.url().port(), 0);
        AnalyticsTestAccess::setTrackingUrl(recorder.url());
        ArbeloSettings::instance()->setarbeloUuid("0f8fad5b-d9cb-469f-a165-70867728950e");
    }
    void TearDown() override { AnalyticsTestAccess::setTrackingUrl(QUrl()); }
    HttpRecorder recorder;
};

} // namespace

// The default build gives no tracking address: no tracker, nothing sent.
TEST(AnalyticsWithoutServer, NothingIsSentAndNoTrackerExists)
{
    HttpRecorder recorder;
    AnalyticsTestAccess::setTrackingUrl(QUrl());
    Analytics analytics;
    analytics.init();
    analytics.trackEvent("General", "anything");
    analytics.trackPageView("page");
    analytics.applicationExit(0);
    EXPECT_FALSE(analytics.isTrackingPossible());
    // (Nothing reached the recorder, whose address was never given.)
    EXPECT_TRUE(recorder.settle().isEmpty());
}

TEST_F(AnalyticsTest, VisitsEventsAndPingsAsTheServerReceivesThem)
{
    {
        Analytics analytics;
        QList<Request> requests = recorder.waitForRequests(1);
        ASSERT_EQ(requests.size(), 1);
        const Request& first = requests.at(0);
        EXPECT_EQ(first.method, "POST");
        EXPECT_EQ(first.target, "/piwik.php");
        EXPECT_EQ(first.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(first.value("idsite"), "1");
        EXPECT_EQ(first.value("_id"), "0F8FAD5BD9CB469F");
        EXPECT_EQ(first.value("cid"), "0F8FAD5BD9CB469F");
        EXPECT_EQ(first.value("url"), "http://" + QCoreApplication::applicationName() + "/default");
        EXPECT_EQ(first.value("rec"), "1");
        EXPECT_EQ(first.value("apiv"), "1");
        EXPECT_FALSE(first.has("action_name"));
        EXPECT_EQ(first.value("dimension1"), "1.2.3");
        // The machine as the toolkit's Linux side describes it: no processor name, no memory.
        EXPECT_EQ(first.value("dimension5"), Analytics::cpuDescription("Unknown", QThread::idealThreadCount()));
        EXPECT_EQ(first.value("dimension6"), "0.000");
        EXPECT_TRUE(QRegularExpression("^\\d{6}$").match(first.value("rand")).hasMatch());
        EXPECT_TRUE(first.value("ua").startsWith("Mozilla/5.0 (Other; "));

        // One request at a time, so that their order on the server is the order of the calls.
        int expected = 1;
        const auto next = [&](const std::function<void()>& call) {
            call();
            requests = recorder.waitForRequests(++expected);
            return requests.size() == expected ? requests.last() : Request();
        };
        EXPECT_EQ(next([&] { analytics.init(); }).value("action_name"), "Start application");
        const Request event = next([&] { analytics.trackEvent(Analytics::GENERAL_CATEGORY, "Import SysML v2"); });
        EXPECT_EQ(event.value("e_c"), "General");
        EXPECT_EQ(event.value("e_a"), "Import SysML v2");
        EXPECT_FALSE(event.has("e_n"));
        EXPECT_EQ(event.value("e_v"), "0");
        EXPECT_TRUE(analytics.isHeartbeatRunning());
        EXPECT_EQ(next([&] { analytics.trackPageView("systemview"); }).value("url"),
                  "http://" + QCoreApplication::applicationName() + "/systemview");
        // Events go under the current page.
        EXPECT_TRUE(next([&] { analytics.trackEvent(Analytics::SYSTEMVIEW_CATEGORY, "Class instance", "", 0); })
                        .value("url")
                        .endsWith("/systemview"));
        const Request ping = next([&] { QMetaObject::invokeMethod(&analytics, "_onHeartbeatTimeout"); });
        EXPECT_EQ(ping.value("ping"), "1");
        EXPECT_TRUE(ping.value("url").endsWith("/"));
        const Request exit = next([&] { analytics.applicationExit(3); });
        EXPECT_EQ(exit.value("e_a"), "exit");
        EXPECT_EQ(exit.value("e_n"), "exitCode");
        EXPECT_EQ(exit.value("e_v"), "3");
        EXPECT_FALSE(analytics.isHeartbeatRunning());
        ASSERT_EQ(recorder.settle().size(), 7);
    }
    // Without init(), the heartbeat sends visits, not pings.
    Analytics analytics;
    QMetaObject::invokeMethod(&analytics, "_onHeartbeatTimeout");
    const QList<Request> requests = recorder.waitForRequests(9);
    ASSERT_EQ(requests.size(), 9);
    EXPECT_FALSE(requests.at(8).has("ping"));
    EXPECT_TRUE(requests.at(8).value("url").endsWith("/default"));
}

TEST_F(AnalyticsTest, HeartbeatFollowsItsSwitch)
{
    Analytics analytics;
    EXPECT_FALSE(analytics.isHeartbeatRunning());
    analytics.setheartbeatEnabled(false);
    analytics.trackEvent("General", "a");
    EXPECT_FALSE(analytics.isHeartbeatRunning());
    QSignalSpy spy(&analytics, &Analytics::heartbeatEnabledChanged);
    analytics.setheartbeatEnabled(true);
    EXPECT_TRUE(analytics.isHeartbeatRunning());
    analytics.setheartbeatEnabled(true);
    EXPECT_EQ(spy.count(), 1);
    analytics.stopHeartbeat();
    EXPECT_FALSE(analytics.isHeartbeatRunning());
    analytics.startHeartbeat();
    EXPECT_TRUE(analytics.isHeartbeatRunning());
}

TEST_F(AnalyticsTest, UnusableInstallationIdentifierGivesARandomVisitorForTheProcess)
{
    ArbeloSettings::instance()->setarbeloUuid("zz");
    QTest::ignoreMessage(QtWarningMsg, "arbeloUuid 'zz' can not be used to generate a tracker ID. We will generate a new one");
    Analytics analytics;
    const QList<Request> requests = recorder.waitForRequests(1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{16}$").match(requests.at(0).value("_id")).hasMatch());
    EXPECT_EQ(ArbeloSettings::instance()->arbeloUuid(), "zz");
}

TEST(MachineDescription, CoresAndMemory)
{
    EXPECT_EQ(Analytics::cpuDescription("cpu", 1), "cpu (1 core)");
    EXPECT_EQ(Analytics::cpuDescription("cpu", 8), "cpu (8 cores)");
    EXPECT_EQ(Analytics::physicalMemoryDescription(qint64(1.5 * (1 << 30))), "1.500");
    EXPECT_EQ(Analytics::physicalMemoryDescription(qint64(15.6 * (1 << 30))), "16");
    EXPECT_EQ(Analytics::physicalMemoryDescription(qint64(2) << 30), "2");
}

TEST(TrackingClient, RequestsOfTheTrackingProtocol)
{
    HttpRecorder recorder;
    PiwikTracker tracker(QCoreApplication::instance(), recorder.url(), 7, "ABCDEF0123456789");
    QSignalSpy outcome(&tracker, &PiwikTracker::requestSuccess);
    tracker.setCustomVisitVariables("a", "1");
    tracker.setCustomVisitVariables("b", "2");
    tracker.setCustomDimension(3, "");
    tracker.sendVisit("page", "");
    recorder.waitForRequests(1);
    tracker.sendEvent("page", "Cat", "Act", "", 0);
    recorder.waitForRequests(2);
    tracker.sendPing();
    const QList<Request> requests = recorder.waitForRequests(3);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.at(0).value("idsite"), "7");
    EXPECT_FALSE(requests.at(0).has("action_name"));
    const QString cvar = requests.at(0).value("_cvar");
    EXPECT_TRUE(cvar == R"({"1":["a","1"],"2":["b","2"]})" || cvar == R"({"1":["b","2"],"2":["a","1"]})")
        << cvar.toStdString();
    EXPECT_TRUE(requests.at(0).has("dimension3"));
    EXPECT_FALSE(requests.at(1).has("_cvar"));
    EXPECT_FALSE(requests.at(1).has("e_n"));
    EXPECT_EQ(requests.at(1).value("e_v"), "0");
    EXPECT_EQ(requests.at(2).value("url"), "http://" + QCoreApplication::applicationName() + "/");
    ArbeloFrameworkTest::waitUntil([&outcome] { return outcome.count() >= 3; });
    ASSERT_EQ(outcome.count(), 3);
    EXPECT_TRUE(outcome.at(0).at(0).toBool());

    HttpRecorder failing(true);
    PiwikTracker failingTracker(QCoreApplication::instance(), failing.url(), 1, "ABCDEF0123456789");
    QSignalSpy failed(&failingTracker, &PiwikTracker::requestSuccess);
    failingTracker.sendPing();
    ArbeloFrameworkTest::waitUntil([&failed] { return failed.count() >= 1; });
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toBool());
}

TEST(TrackingClient, ClientIdentifierIsMadeOnceAndShared)
{
    QSettings().remove("PiwikClientId");
    PiwikTracker first(QCoreApplication::instance(), QUrl(), 1, QString());
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(first.clientId()).hasMatch());
    PiwikTracker second(QCoreApplication::instance(), QUrl(), 1, QString());
    EXPECT_EQ(second.clientId(), first.clientId());
    PiwikTracker given(QCoreApplication::instance(), QUrl(), 1, "GIVEN");
    EXPECT_EQ(given.clientId(), "GIVEN");
    EXPECT_TRUE(QRegularExpression("^Mozilla/5.0 \\(Other; [a-z-]+\\) Piwik/0.1 \\(Qt/6\\.8\\.2 \\)$")
                    .match(first.userAgent())
                    .hasMatch())
        << first.userAgent().toStdString();
}
