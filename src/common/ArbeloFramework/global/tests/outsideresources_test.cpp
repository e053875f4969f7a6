// What texts and QML of documents, peers and agents may make the editor load: the network access
// of the framework's QML engines (a recording HTTP server process on 127.0.0.1 counts what
// reaches it) and the descriptions read from documents.
#include <gtest/gtest.h>

#include <QImage>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "arbeloframework.h"
#include "global/arbeloutils.h"
#include "global/outsideresources.h"
#include "httprecorder.h"

namespace {

QMutex s_warningsMutex;
QStringList s_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtWarningMsg)
        return;
    QMutexLocker lock(&s_warningsMutex);
    s_warnings << message;
}

QStringList refusals()
{
    QMutexLocker lock(&s_warningsMutex);
    return s_warnings.filter(QStringLiteral("Refused to load"));
}

} // namespace

// An engine extended by the framework loads nothing from an address it was not configured with,
// whatever asks (images, loaded on the image thread too, rich and styled texts' pictures,
// XMLHttpRequest): one warning names the origin refused; the address configured for a purpose is
// reached, and a redirect from it to elsewhere is not followed. Local resources still load.
TEST(OutsideResources, EnginesReachOnlyTheConfiguredAddresses)
{
    HttpRecorder outside;
    HttpRecorder configured;
    ASSERT_NE(outside.port(), 0);
    ASSERT_NE(configured.port(), 0);
    QQmlEngine engine;
    ArbeloFramework::instance()->extendQmlEngine(&engine);
    EXPECT_EQ(engine.networkAccessManagerFactory(), LocalOnlyNetworkAccessManagerFactory::instance());
    const QString out = QStringLiteral("http://127.0.0.1:%1").arg(outside.port());
    const QString allowed = QStringLiteral("http://127.0.0.1:%1").arg(configured.port());
    LocalOnlyNetworkAccessManagerFactory::instance()->allowAddress(QStringLiteral("news"), QUrl(allowed + "/news.html"));
    QTemporaryDir folder;
    const QString localPicture = folder.filePath(QStringLiteral("local.png"));
    QImage square(4, 4, QImage::Format_RGB32);
    square.fill(Qt::green);
    ASSERT_TRUE(square.save(localPicture));

    const QString qml = QStringLiteral(R"QML(
import QtQuick
Item {
    property int status: -1
    Image { source: "%1/image.png" }
    Image { source: "%1/threaded.png"; asynchronous: true }
    Image { source: "%3"; objectName: "local" }
    Text { textFormat: Text.RichText; text: "<p>rich<img src=\"%1/rich.png\"></p>"; Component.onCompleted: implicitWidth }
    Text { text: "<b>styled</b><img src=\"%1/styled.png\">"; Component.onCompleted: implicitWidth }
    Image { source: "%2/allowed.png" }
    Component.onCompleted: {
        const request = new XMLHttpRequest();
        request.onreadystatechange = function () { if (request.readyState === XMLHttpRequest.DONE) status = request.status; };
        request.open("GET", "%1/xhr");
        request.send();
    }
}
)QML").arg(out, allowed, QUrl::fromLocalFile(localPicture).toString());
    QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/outside_test.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    // The configured server is reached; the rest would have been asked meanwhile.
    const QList<Request> reached = configured.waitForRequests(1);
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached.first().target, QStringLiteral("/allowed.png"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return root->property("status").toInt() != -1; }));
    EXPECT_EQ(root->property("status").toInt(), 0); // refused: no HTTP status
    EXPECT_TRUE(outside.settle().isEmpty());
    qInstallMessageHandler(previous);
    const QStringList refused = refusals();
    ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refused.first().contains(out)) << refused.first().toStdString();
    auto* local = root->findChild<QObject*>(QStringLiteral("local"));
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return local->property("status").toInt() == 1; })); // Image.Ready

    // Withdrawn, the address is refused too.
    LocalOnlyNetworkAccessManagerFactory::instance()->allowAddress(QStringLiteral("news"), QUrl());
    EXPECT_FALSE(LocalOnlyNetworkAccessManagerFactory::instance()->isAllowed(QUrl(allowed + "/news.html")));
    EXPECT_TRUE(LocalOnlyNetworkAccessManagerFactory::instance()->isAllowed(QUrl(QStringLiteral("file:///tmp/a.png"))));
    EXPECT_FALSE(LocalOnlyNetworkAccessManagerFactory::instance()->isAllowed(QUrl(QStringLiteral("file://server/share/a.png"))));
}

// Descriptions read from documents keep their text and inline pictures, without what they name
// outside; plain text becomes HTML showing its characters.
TEST(OutsideResources, DescriptionsReadFromDocumentsNameNothingOutside)
{
    const QString picture = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    const struct
    {
        QString stored;
        const char* kept;
    } cases[] = {
        {QStringLiteral("<html><body><p>desc</p><img src=\"http://127.0.0.1:18080/desc.png\"><img src=\"%1\"></body></html>").arg(picture),
         "data:image/png"},
        {QStringLiteral("<html><body><div style=\"background-image:url(http://127.0.0.1:18080/bg.png)\">x</div></body></html>"), "x"},
        {QStringLiteral("<img src=\"http://127.0.0.1:18080/plain.png\"> as typed"), "&lt;img"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const QString read = ArbeloUtils::ensureHtmlDescription(c.stored);
        EXPECT_TRUE(read.contains(QLatin1String(c.kept))) << read.toStdString();
        EXPECT_FALSE(read.contains(QLatin1String("src=\"http"))) << read.toStdString();
        EXPECT_FALSE(read.contains(QLatin1String("url(http"))) << read.toStdString();
    }
}

// Links of texts from documents, peers and agents open in the desktop only when they are web or
// mail addresses.
TEST(OutsideResources, OnlyWebAndMailLinksAreOpened)
{
    const struct
    {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://example.org/page", true},    {"http://127.0.0.1/x", true},  {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},         {"smb://server/share", false}, {"javascript:alert(1)", false},
        {"ssh://host", false},                 {"https:", false},             {"relative/path", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideResources::mayOpenLink(QUrl(QString::fromLatin1(c.link))), c.opened) << c.link;
}
