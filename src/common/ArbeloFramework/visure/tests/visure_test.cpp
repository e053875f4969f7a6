// The requirements server's client: sign-in against a scripted server on 127.0.0.1, request
// framing and its safety rules, and the password in the credential store.
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "global/arbelosettings.h"
#include "visure/visure.h"
#include "visure/visureproject.h"
#include "private_keyring.h"
#include "visure_test_support.h"

namespace {

// The tests never reach the user's session bus or keyring: without a bus the credential store is
// missing (the "not kept" path); the keyring case runs in a child process with a private bus.
const bool s_noSessionBus = [] {
    // Runs during static initialization, so the address is set before main() and before a client
    // exists. The child run keeps the private bus it was started with.
    if (qEnvironmentVariableIsEmpty("VISURE_KEYRING_CHILD"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/arbelo-test-bus");
    return true;
}();

QString settingsText()
{
    // Values still held in memory are written first, so a search of the text also covers settings
    // just changed.
    ArbeloSettings::instance()->sync();
    QFile file(ArbeloSettings::instance()->fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QJsonObject signInBody(const QString& token, const QJsonArray& projects)
{
    return QJsonObject{{"accessToken", QJsonObject{{"token", token}, {"refreshToken", "refresh-" + token}}},
                       {"projects", projects}};
}

// With withGroups false the key is left out altogether, which differs from an empty array:
// SignInTable has P8 with an empty one and P9 without.
QJsonObject project(int id, const QString& code, const QJsonArray& groups, bool withGroups = true)
{
    QJsonObject object{{"id", id}, {"code", code}, {"name", "Project " + code}};
    if (withGroups)
        object.insert("groups", groups);
    return object;
}

// Writes each project as code:project id:group id, so that a list compares in one step: code P7
// with id 7 and group 70 gives "P7:7:70".
QStringList projectCodes(const Visure& client)
{
    QStringList codes;
    for (VisureProject* p : client.projectsList())
        codes.append(QStringLiteral("%1:%2:%3").arg(p->code()).arg(p->projId()).arg(p->groupId()));
    return codes;
}

bool waitIdle(Visure& client, int timeoutMs = 10000)
{
    return ArbeloFrameworkTest::waitUntil([&client] { return !client.busyConnecting(); }, timeoutMs);
}

// Until the client's credential-store jobs (the read at start, the write after a sign-in) have
// ended: each job is a child of the client until then.
bool waitForCredentialStore(Visure& client)
{
    return ArbeloFrameworkTest::waitUntil([&client] {
        // The job is known by its class name, which spares the test the header of the keychain
        // library.
        for (QObject* child : client.children())
            if (child->inherits("QKeychain::Job"))
                return false;
        return true;
    });
}

const QString NOT_KEPT = QStringLiteral("The password is not kept: no credential store could take it");

struct SignInCase
{
    const char* label;
    const char* user;
    const char* password;
    int httpCode;
    const char* error;       // connectionErrorMsg
    const char* token;       // authToken afterwards
    QStringList projects;
    bool remembered;         // user name written to the settings
};

} // namespace

TEST(VisureClient, SignInTable)
{
    // Four shapes of project: two groups, an empty list, no groups key, and one group. The
    // accepted row expects P7 with its first group 70 and P10 with 100; P8 and P9, which have no
    // group to use, are not listed.
    const QJsonArray projects{project(7, "P7", QJsonArray{QJsonObject{{"id", 70}}, QJsonObject{{"id", 71}}}),
                              project(8, "P8", QJsonArray{}), project(9, "P9", {}, false),
                              project(10, "P10", QJsonArray{QJsonObject{{"id", 100}}})};
    // The three routes share one path and are told apart by the body sent. A wrong password for
    // alice does not fit the first route, so it gets the 401 of the last, which has no condition.
    VisureServer server({
        route("POST", "/api/v1/authenticate", signInBody("tok-alice", projects), 200,
              {{"when", QJsonObject{{"username", "alice"}, {"password", "s3cret-alice"}}}}),
        route("POST", "/api/v1/authenticate", "not json", 200, {{"when", QJsonObject{{"username", "garbled"}}}}),
        route("POST", "/api/v1/authenticate", "", 401, {{"reason", "Unauthorized"}}),
    });
    ASSERT_NE(server.port(), 0);
    ArbeloSettings* settings = ArbeloSettings::instance();
    settings->setValue(Visure::SETTINGS_KEY_URL, server.url());
    settings->remove(Visure::SETTINGS_KEY_ID);
    LogCapture log;
    Visure client;
    const auto notKept = [&log] { return log.lines().count(NOT_KEPT); };

    // The rows run in order on one client, so state carries over. Bob's refusal leaves no projects
    // but keeps tok-alice from the row before, while the garbled reply with code 200 leaves an
    // empty token and no error message.
    const SignInCase cases[] = {
        {"refused", "alice", "wrong-pass-1", 401, "Failed to connect", "", {}, false},
        {"accepted", "alice", "s3cret-alice", 200, "", "tok-alice", {"P7:7:70", "P10:10:100"}, true},
        {"refused after success keeps the token", "bob", "wrong-pass-2", 401, "Failed to connect", "tok-alice", {},
         false},
        {"not JSON", "garbled", "wrong-pass-3", 200, "", "", {}, false},
    };
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed before each row, so a user name found afterwards was written by this sign-in.
        settings->remove(Visure::SETTINGS_KEY_ID);
        const qsizetype storedBefore = notKept();
        client.connectToVisure(c.user, c.password);
        // Busy has to be set by the time connectToVisure() returns, or waitIdle() would end at
        // once and the checks would see the old state.
        EXPECT_TRUE(client.busyConnecting());
        ASSERT_TRUE(waitIdle(client));
        EXPECT_EQ(client.lastHttpCode(), c.httpCode);
        EXPECT_EQ(client.connectionErrorMsg(), c.error);
        EXPECT_EQ(client.authToken(), c.token) << server.targets().join(" ").toStdString();
        EXPECT_EQ(projectCodes(client), c.projects);
        EXPECT_EQ(settings->value(Visure::SETTINGS_KEY_ID).toString(), c.remembered ? c.user : "");
        // Only an accepted password goes to the credential store (none here: not kept).
        ASSERT_TRUE(waitForCredentialStore(client));
        EXPECT_EQ(notKept(), storedBefore + (c.remembered ? 1 : 0));
    }
    EXPECT_EQ(client.lastErrorMsg(), "Unauthorized");

    const QList<ServerRequest> requests = server.waitForRequests(4);
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(1).contentType, "text/json");
    EXPECT_EQ(requests.at(1).authorization, "");
    EXPECT_EQ(requests.at(1).json(),
              (QJsonObject{{"username", "alice"}, {"password", "s3cret-alice"}, {"licenseType", "AUTHORING"}}));
    // No password, token or body in the log or in the settings.
    for (const char* secret : {"s3cret-alice", "wrong-pass-1", "wrong-pass-2", "tok-alice", "licenseType"}) {
        // licenseType is a key of the request body, so finding it would show that a body was
        // written out.
        EXPECT_FALSE(log.all().contains(secret)) << secret;
        EXPECT_FALSE(settingsText().contains(secret)) << secret;
    }
    EXPECT_FALSE(settings->contains(Visure::SETTINGS_KEY_PASSWD));
}

TEST(VisureClient, NewSignInSupersedesTheRunningOne)
{
    const QJsonArray slowProjects{project(1, "SLOW", QJsonArray{QJsonObject{{"id", 1}}})};
    const QJsonArray fastProjects{project(2, "FAST", QJsonArray{QJsonObject{{"id", 2}}})};
    VisureServer server({
        route("POST", "/api/v1/authenticate", signInBody("tok-slow", slowProjects), 200,
              {{"when", QJsonObject{{"username", "slow"}}}, {"delay", 0.6}}),
        route("POST", "/api/v1/authenticate", signInBody("tok-fast", fastProjects), 200,
              {{"when", QJsonObject{{"username", "fast"}}}}),
    });
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
    LogCapture log;
    Visure client;
    client.connectToVisure("slow", "pw-slow");
    // Makes sure the slow request has reached the server, so that the second sign-in really
    // overtakes a running one.
    server.waitForRequests(1);
    client.connectToVisure("fast", "pw-fast");
    ASSERT_TRUE(waitIdle(client));
    QTest::qWait(900); // the slow reply's time has passed
    EXPECT_EQ(client.authToken(), "tok-fast");
    EXPECT_EQ(projectCodes(client), QStringList{"FAST:2:2"});
    EXPECT_FALSE(client.busyConnecting());
    EXPECT_EQ(ArbeloSettings::instance()->value(Visure::SETTINGS_KEY_ID).toString(), "fast");
    ASSERT_TRUE(waitForCredentialStore(client));
    // The slow sign-in was superseded, so its password is not offered to the store: one line, not
    // two.
    EXPECT_EQ(log.lines().count(NOT_KEPT), 1);
}

TEST(VisureClient, RequestSafety)
{
    // Addresses: https anywhere, plain http only on this machine.
    const std::pair<const char*, bool> urls[] = {
        {"https://requirements.example/VisureAuthoring8/api", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://127.5.6.7/api", true},
        {"http://[::1]:99/api", true},
        {"http://localhost/api", true},
        {"http://10.1.2.3/api", false},
        {"http://requirements.example/api", false},
        {"ftp://127.0.0.1/api", false},
        {"https:///api", false},
        {"", false},
    };
    for (const auto& [url, allowed] : urls)
        EXPECT_EQ(Visure::isAllowedUrl(QUrl(QString::fromLatin1(url))), allowed) << url;

    VisureServer other({route("POST", "/elsewhere", signInBody("tok-other", {}))});
    // Each prefix is the base address of a case below, to which the client adds
    // /api/v1/authenticate. Code 307 asks for the same method and body again, so following it to
    // the other server would send the password there.
    VisureServer server({
        route("POST", "/slow/api/v1/authenticate", signInBody("tok-slow", {}), 200, {{"delay", 3}}),
        route("POST", "/away/api/v1/authenticate", "", 307,
              {{"headers", QJsonObject{{"Location", QStringLiteral("http://localhost:%1/elsewhere").arg(other.port())}}}}),
        route("POST", "/here/api/v1/authenticate", "", 307, {{"headers", QJsonObject{{"Location", "/there"}}}}),
        route("POST", "/there", signInBody("tok-there", {})),
        route("POST", "/large/api/v1/authenticate", signInBody(QString(3000, QLatin1Char('t')), {})),
    });
    Visure client;
    // 400 ms is well under the 3 s delay of /slow, and the 3000-character token alone passes the
    // 2000 bytes allowed next.
    client.setRequestTimeoutMs(400);
    client.setMaxReplyBytes(2000);
    struct Case
    {
        QString base;
        const char* token;
        int httpCode;
    };
    const Case cases[] = {
        {"http://10.255.255.1:1", "", 0},                               // refused before sending
        {server.url() + "/slow", "", 0},                                // time limit
        {server.url() + "/away", "", 307},                              // another origin: not followed
        {server.url() + "/here", "tok-there", 200},                     // same origin: followed
        {server.url() + "/large", "", 0},                               // a reply past the bound: stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        // A refused sign-in keeps the former token, so without this tok-there from /here could
        // still be held in the /large case.
        client.setauthToken(QString());
        ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, c.base);
        client.connectToVisure("user", "pw");
        ASSERT_TRUE(waitIdle(client, 3000));
        EXPECT_EQ(client.authToken(), c.token) << server.targets().join(" ").toStdString();
        // A refused address, the time limit and a reply past the bound leave 0, while the redirect
        // that is not followed keeps its own 307.
        EXPECT_EQ(client.lastHttpCode(), c.httpCode);
        EXPECT_EQ(client.connectionErrorMsg(), QString(*c.token ? "" : "Failed to connect"));
    }
    EXPECT_TRUE(other.settle(100).isEmpty());
}

// A password in the plain settings of an older version leaves them at start; without a credential
// store it is offered once and not kept.
TEST(VisureClient, PlainSettingsPasswordLeaves)
{
    // Both values have to be stored before the client is built, since it takes them up at start.
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_PASSWD, "old-plain");
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_ID, "olduser");
    Visure client;
    EXPECT_EQ(client.savedId(), "olduser");
    // Checked before waiting for the store job: the plain entry is gone whatever becomes of that
    // job.
    EXPECT_FALSE(ArbeloSettings::instance()->contains(Visure::SETTINGS_KEY_PASSWD));
    ASSERT_TRUE(waitForCredentialStore(client));
    // Without a store the password remains with this client, and the check below shows that it is
    // not written back to the settings.
    EXPECT_EQ(client.savedPasswd(), "old-plain");
    EXPECT_FALSE(settingsText().contains("old-plain"));
}

// With a keyring daemon on a private D-Bus (a child run of this program): an accepted password is
// kept and read back by the next client, a refused one is not.
TEST(VisureClient, PasswordInTheCredentialStore)
{
    // The test runs twice. The parent run starts this same program with the variable set, and that
    // child takes this branch and returns before it could start another.
    if (qEnvironmentVariableIsSet("VISURE_KEYRING_CHILD")) {
        VisureServer server({
            route("POST", "/api/v1/authenticate", signInBody("tok", {}), 200,
                  {{"when", QJsonObject{{"password", "kept-pass"}}}}),
            route("POST", "/api/v1/authenticate", "", 401),
        });
        ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
        LogCapture log;
        {
            // The block destroys this client before the next one is made, so the password the next
            // one knows comes from the store.
            Visure client;
            ASSERT_TRUE(waitForCredentialStore(client));
            EXPECT_EQ(client.savedPasswd(), "");
            client.connectToVisure("u", "refused-pass");
            ASSERT_TRUE(waitIdle(client));
            ASSERT_TRUE(waitForCredentialStore(client));
            // Refused: nothing was written.
            Visure probe;
            // A second client reads the store afresh; asking the first could give what it holds in
            // memory.
            ASSERT_TRUE(waitForCredentialStore(probe));
            EXPECT_EQ(probe.savedPasswd(), "");
            client.connectToVisure("u", "kept-pass");
            ASSERT_TRUE(waitIdle(client));
            ASSERT_TRUE(waitForCredentialStore(client));
        }
        EXPECT_FALSE(log.all().contains(NOT_KEPT));
        Visure next;
        ASSERT_TRUE(waitForCredentialStore(next));
        EXPECT_EQ(next.savedPasswd(), "kept-pass");
        EXPECT_FALSE(settingsText().contains("kept-pass"));
        return;
    }
    if (!ArbeloFrameworkTest::privateKeyringAvailable())
        GTEST_SKIP() << "no keyring daemon or dbus-daemon: only the 'not kept' path is tested";
    QString output;
    // The name selects this one test in the child, so it has to follow a renaming of the suite or
    // the test.
    EXPECT_TRUE(ArbeloFrameworkTest::runInPrivateKeyring("VisureClient.PasswordInTheCredentialStore",
                                                         "VISURE_KEYRING_CHILD", &output))
        << output.toStdString();
}
