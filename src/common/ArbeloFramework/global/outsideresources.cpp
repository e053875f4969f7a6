/*
 * Keeps texts and QML from loading anything that was not configured. For a text,
 * withoutOutsideResources parses it into a LocalOnlyTextDocument, takes out the references it
 * finds and writes the document back only if something went. For requests, install gives an engine
 * the shared factory, create makes its managers, and createRequest asks isAllowed before it either
 * passes the request on or answers with a RefusedReply. The allowed and the reported origins live
 * in that one factory, behind its mutex, because managers work on several threads. An origin has
 * to be registered with allowAddress before the request for it is made.
 */
#include "global/outsideresources.h"

#include <QMutexLocker>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QtDebug>

// The invalid QVariant means "no such resource". The base class is deliberately not called, since
// it would try to read a local file of that name.
QVariant LocalOnlyTextDocument::loadResource(int type, const QUrl& name)
{
    Q_UNUSED(type)
    Q_UNUSED(name)
    return QVariant();
}

namespace {

// A name counts as outside unless it is empty or inline data, so "logo.png" and a "qrc:" address
// count as well. This is stricter than isLocalAddress, which lets requests for resource files and
// local files through.
bool namesOutsideResource(const QString& name)
{
    return !name.isEmpty() && !OutsideResources::isInlineData(name);
}

// Removes the background image of a format when it names an outside resource; true when it did.
template<typename Format>
bool dropOutsideBackground(Format& format)
{
    // A format without the property gives an empty string here, which namesOutsideResource answers
    // with false.
    if (!namesOutsideResource(format.stringProperty(QTextFormat::BackgroundImageUrl)))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    return true;
}

// Goes through a frame, the cells if it is a table, and then its child frames recursively. Called
// on the root frame, it reaches every frame of the document.
bool dropOutsideBackgrounds(QTextFrame* frame)
{
    bool changed = false;
    // frameFormat() returns a copy, so the changed format has to be set back on the frame. The
    // same holds for cells, blocks and fragments below.
    QTextFrameFormat frameFormat = frame->frameFormat();
    if (dropOutsideBackground(frameFormat)) {
        frame->setFrameFormat(frameFormat);
        changed = true;
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                // A cell that spans several rows or columns is returned for each position it
                // covers. The later visits find its background already gone and change nothing.
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (dropOutsideBackground(cellFormat)) {
                    cell.setFormat(cellFormat);
                    changed = true;
                }
            }
    }
    // The recursive call stands before "|| changed" on purpose: the other way round, the first
    // change would short-circuit the call and leave the remaining children untouched.
    for (QTextFrame* child : frame->childFrames())
        changed = dropOutsideBackgrounds(child) || changed;
    return changed;
}

// A reply that fails at once without anything sent.
class RefusedReply : public QNetworkReply
{
public:
    // The reply is already finished and carries its error when the constructor returns, so a
    // caller that checks isFinished() or error() at once sees the refusal without waiting for a
    // signal.
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(QNetworkReply::ContentAccessDenied,
                 QStringLiteral("The editor does not load %1").arg(request.url().toDisplayString()));
        setFinished(true);
        // The caller connects to the reply once it has it: the signals come from the event loop.
        QTimer::singleShot(0, this, [this] {
            // The timer is bound to this reply, so neither signal is sent if the reply is deleted
            // before the event loop runs.
            Q_EMIT errorOccurred(QNetworkReply::ContentAccessDenied);
            Q_EMIT finished();
        });
    }
    // Nothing is under way that could be stopped: the reply was finished at construction.
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    // There is never a body; -1 tells the reader that no data will come.
    qint64 readData(char* data, qint64 maxSize) override
    {
        Q_UNUSED(data)
        Q_UNUSED(maxSize)
        return -1;
    }
};

bool isLocalAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
        return true;
    // A file with a host is on another machine.
    return scheme == QLatin1String("file") && address.host().isEmpty();
}

} // namespace

// Works in two steps: the walk over the blocks clears backgrounds in place and only notes the
// images, which are removed afterwards.
QString OutsideResources::withoutOutsideResources(const QString& text, Qt::TextFormat format)
{
    // AutoText is settled first, because the format also decides how the result is written at the
    // end.
    if (format == Qt::AutoText)
        format = Qt::mightBeRichText(text) ? Qt::RichText : Qt::PlainText;
    if (format != Qt::RichText && format != Qt::MarkdownText)
        return text;
    // Images and backgrounds are named only through these.
    if (!text.contains(QLatin1String("src"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("background"), Qt::CaseInsensitive) &&
        !(format == Qt::MarkdownText && text.contains(QLatin1String("!["))))
        return text;
    LocalOnlyTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(text);
    else
        document.setHtml(text);
    bool changed = dropOutsideBackgrounds(document.rootFrame());
    QList<std::pair<int, int>> images; // position, length
    // Blocks are linked through the whole document, so this walk also covers the text inside
    // tables and nested frames.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropOutsideBackground(blockFormat)) {
            QTextCursor(block).setBlockFormat(blockFormat);
            changed = true;
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            QTextCharFormat charFormat = part.charFormat();
            if (charFormat.isImageFormat() && namesOutsideResource(charFormat.toImageFormat().name())) {
                // Only noted here, since removing text would disturb the fragments being iterated.
                // The length is kept because adjoining images with equal formats can share one
                // fragment.
                images.append({part.position(), part.length()});
                continue;
            }
            if (dropOutsideBackground(charFormat)) {
                QTextCursor cursor(&document);
                cursor.setPosition(part.position());
                cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
                // setCharFormat replaces the whole format. Merging would not do, as a merge adds
                // or overrides properties but cannot take the background away.
                cursor.setCharFormat(charFormat);
                changed = true;
            }
        }
    }
    // From the end, so that the positions still hold.
    for (auto image = images.crbegin(); image != images.crend(); ++image) {
        // With images at positions 3 and 10, each of length 1, removing the one at 10 first leaves
        // 3 valid; removing 3 first would move the other to 9.
        QTextCursor cursor(&document);
        cursor.setPosition(image->first);
        cursor.setPosition(image->first + image->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        changed = true;
    }
    // An untouched text is returned as it came, not as the document would write it, so its markup
    // does not change by being checked.
    if (!changed)
        return text;
    return format == Qt::MarkdownText ? document.toMarkdown() : document.toHtml();
}

// Surrounding blanks and letter case do not matter: " DATA:image/png" counts as inline.
bool OutsideResources::isInlineData(const QString& address)
{
    return address.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

bool OutsideResources::mayOpenLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (!link.isValid())
        return false;
    // A mail address has no host; its recipient is in the path, so that is what must not be empty.
    if (scheme == QLatin1String("mailto"))
        return !link.path().isEmpty();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !link.host().isEmpty();
}

// --- LocalOnlyNetworkAccessManagerFactory ------------------------------------------------------

LocalOnlyNetworkAccessManagerFactory* LocalOnlyNetworkAccessManagerFactory::instance()
{
    // Never destroyed: managers of engines that outlive the statics may still ask it.
    static auto* s_factory = new LocalOnlyNetworkAccessManagerFactory;
    return s_factory;
}

// A null engine is ignored. The engine does not take ownership of the factory, so all engines can
// share the one instance.
void LocalOnlyNetworkAccessManagerFactory::install(QQmlEngine* engine)
{
    if (engine != nullptr && engine->networkAccessManagerFactory() == nullptr)
        engine->setNetworkAccessManagerFactory(instance());
}

// Fills in the default port, so that an https address without a port and one with port 443 give
// the same origin. Other schemes without a port get -1. The path plays no part.
QString LocalOnlyNetworkAccessManagerFactory::originOf(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return QStringLiteral("%1://%2:%3").arg(scheme, address.host().toLower()).arg(address.port(defaultPort));
}

// Each purpose holds one origin. When two purposes share an origin, withdrawing one leaves it
// allowed through the other.
void LocalOnlyNetworkAccessManagerFactory::allowAddress(const QString& purpose, const QUrl& address)
{
    QMutexLocker lock(&_mutex);
    if (!address.isValid() || address.host().isEmpty())
        _allowedOrigins.remove(purpose);
    else
        _allowedOrigins.insert(purpose, originOf(address));
}

bool LocalOnlyNetworkAccessManagerFactory::isAllowed(const QUrl& address) const
{
    // Local addresses are answered first, without the lock; they have no host in the usual case
    // and would fail the next test.
    if (isLocalAddress(address))
        return true;
    if (address.host().isEmpty())
        return false;
    // Compared as a whole: another scheme or port on the same host is a different origin, while
    // any path on an allowed origin passes.
    const QString origin = originOf(address);
    QMutexLocker lock(&_mutex);
    for (const QString& allowed : _allowedOrigins)
        if (allowed == origin)
            return true;
    return false;
}

void LocalOnlyNetworkAccessManagerFactory::reportRefused(const QUrl& address)
{
    const QString origin = originOf(address);
    {
        // The check and the insertion share one lock, so two threads refused at the same origin
        // cannot both warn. The lock is released before the warning is written, so that logging
        // does not hold up other threads.
        QMutexLocker lock(&_mutex);
        if (_reportedOrigins.contains(origin))
            return;
        _reportedOrigins.insert(origin);
    }
    qWarning().noquote() << QStringLiteral("Refused to load %1: the editor loads nothing from an address it was not "
                                           "configured with (further requests to %2 are refused silently)")
                                .arg(address.toDisplayString(), origin);
}

// Runs on the thread that asks and touches no shared state, so it takes no lock. The manager
// belongs to the given parent.
QNetworkAccessManager* LocalOnlyNetworkAccessManagerFactory::create(QObject* parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

LocalOnlyNetworkAccessManager::LocalOnlyNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
    // Qt's default policy would also follow redirects to other hosts, and a redirect target does
    // not come through createRequest to be checked.
    setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QNetworkReply* LocalOnlyNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                            QIODevice* outgoingData)
{
    LocalOnlyNetworkAccessManagerFactory* factory = LocalOnlyNetworkAccessManagerFactory::instance();
    if (factory->isAllowed(request.url())) {
        // A policy set on the request takes precedence over the manager's, so it is overwritten
        // here, on a copy because the request is const.
        QNetworkRequest sameOrigin(request);
        sameOrigin.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        return QNetworkAccessManager::createRequest(operation, sameOrigin, outgoingData);
    }
    factory->reportRefused(request.url());
    return new RefusedReply(operation, request, this);
}
