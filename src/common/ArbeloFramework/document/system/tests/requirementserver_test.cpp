// Verdicts of script reports pushed to the requirements server (a recording HTTP server on
// 127.0.0.1, a separate process).
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "document/system/library.h"
#include "global/arbelosettings.h"
#include "httprecorder.h"
#include "visure/visure.h"

namespace {
// Puts one script report with many lines into a library and checks which lines end up as requests
// to the requirements server. A table row pairs a report line with the verdict it should send, and
// the non-null verdicts in table order form the expected sequence. The server address and the
// token are set first, because creating the report is what sends the requests. The outcome is then
// checked twice: in the debug output captured during that call, and in the requests the recorder
// received.
struct VerdictCase
{
    const char* line;
    const char* verdict; // null: no request
};
} // namespace

TEST(RequirementVerdicts, PushedToTheServer)
{
    HttpRecorder server;
    // The address below is built from this port, so there is no point in going on without one.
    ASSERT_NE(server.port(), 0);
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    Visure::instance()->setauthToken("token 1");

    Library library;
    Script* script = library.createScript(QString(), "check", "code");
    library.addScript(script);
    Requirement* requirement = library.createRequirement("ruvidevi_requirement", QString());
    requirement->setname("REQ-1 Speed limit");
    library.addPackageOrRequirement(requirement);
    requirement->addScript(script);
    Requirement* notLinkedToServer = library.createRequirement("ruvidevi_requirement", QString());
    notLinkedToServer->setname("REQ-1 Speed limit copy");
    // The copy has the same script and a name that matches the same lines, but its test attribute
    // id is never set. No request may therefore carry 99 as its parentId.
    notLinkedToServer->setvisureId(99);
    library.addPackageOrRequirement(notLinkedToServer);
    notLinkedToServer->addScript(script);
    // In the request body 12 becomes "parentId" and 34 becomes "id".
    requirement->setvisureId(12);
    requirement->setvisureTestAttrId(34);

    // The word after "block" gives Pass only if it is exactly OK, so OKAY is a Fail. Lines without
    // the "run" field, or without the blank before "block", send nothing. The text after the bar
    // must be a beginning of the requirement's name, which a trailing blank already prevents.
    const VerdictCase cases[] = {
        {"agent;INFO;run; block OK | REQ-1 Speed limit", "Pass"},
        {"agent;INFO;run; block NOK | REQ-1 Speed limit", "Fail"},
        {"agent;INFO;run; block OKAY | REQ-1 Speed limit", "Fail"},
        {"agent;INFO;run; block OK | REQ-1", "Pass"},    // the start of the name: its ID
        {"agent;INFO;run; block OK | REQ-1 Speed limit ", nullptr}, // the piece as it stands
        {"agent;INFO;run; block OK | REQ-2", nullptr},
        {"agent;INFO;run; block OK", nullptr},
        {"agent;INFO;run; block NOK | ", "Fail"},        // an empty piece starts every name
        {"agent;INFO; block OK | REQ-1 Speed limit", nullptr},
        {"agent;INFO;run;block OK | REQ-1 Speed limit", nullptr},
        {"agent;INFO;run; nothing | REQ-1 Speed limit", nullptr},
    };
    QStringList lines;
    QStringList expected;
    // Rows without a verdict still add their line, so lines that send nothing stand between those
    // that do. Five of the eleven rows expect a request.
    for (const VerdictCase& c : cases) {
        lines.append(QString::fromLatin1(c.line));
        if (c.verdict)
            expected.append(QString::fromLatin1(c.verdict));
    }
    // Static because a lambda that serves as a plain function pointer cannot capture a local. It
    // is cleared since its content would survive a repeated run in one process.
    static QStringList debugLines;
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg)
            debugLines.append(text);
    });
    // The requests are logged during this call, so the message handler is replaced just around it
    // and restored right after.
    library.createScriptReport(QString(), script, QDateTime::currentDateTime(), lines.join("\n") + "\n\n");
    qInstallMessageHandler(previous);
    // Each request's body in the log, as it is sent.
    EXPECT_EQ(debugLines.filter(QRegularExpression("^Payload \\{\"baseType\":\"ENUMERATED\",\"id\":34,\"isMultivalued\":false,"
                                                   "\"parentId\":12,\"values\":\\[\"(Pass|Fail)\"\\]\\}$"))
                  .size(),
              expected.size())
        << debugLines.join("\n").toStdString();
    // Each request is announced with its address first, then its body.
    for (qsizetype i = 0; i < debugLines.size(); ++i) {
        if (!debugLines.at(i).startsWith("Payload"))
            continue;
        // A payload as the very first message would make the next check read index -1.
        ASSERT_GT(i, 0);
        EXPECT_TRUE(debugLines.at(i - 1).startsWith("Calling")
                    && debugLines.at(i - 1).contains("/api/v1/element/attribute/values"))
            << debugLines.join("\n").toStdString();
    }
    const QList<Request> requests = server.waitForRequests(int(expected.size()));
    ASSERT_EQ(requests.size(), expected.size());
    QStringList verdicts;
    for (const Request& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/element/attribute/values");
        EXPECT_EQ(request.contentType, "text/json");
        EXPECT_EQ(request.authorization, "Bearer token 1");
        const QJsonObject body = QJsonDocument::fromJson(request.rawBody).object();
        EXPECT_EQ(body.value("baseType"), "ENUMERATED");
        EXPECT_EQ(body.value("isMultivalued"), false);
        EXPECT_EQ(body.value("id").toInt(), 34);
        EXPECT_EQ(body.value("parentId").toInt(), 12);
        verdicts.append(body.value("values").toArray().first().toString());
    }
    // Requests arrive in the order of the report's lines: Pass, Fail, Fail, Pass, Fail.
    EXPECT_EQ(verdicts, expected);
    EXPECT_EQ(server.settle().size(), expected.size()); // nothing more, in particular for the copy
}
