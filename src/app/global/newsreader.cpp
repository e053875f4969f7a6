/*
 * Polls a web page on a timer and publishes it as news, holding at most one page at a time. Each
 * request gets an entry in _pages that grows as parts arrive; an oversized reply moves from there
 * to _tooLarge and is aborted. Both ways end in replyFinished, which clears the reply's entry and
 * updates the properties.
 */
#include "global/newsreader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QtDebug>

#include "global/arbelosettings.h"
#include "global/outsideresources.h"

const QString TessmarkNewsReader::URL_KEY = QStringLiteral("news/url");

// Read again for each fetch, so a changed setting applies from the next one.
QUrl TessmarkNewsReader::serverUrl()
{
    return QUrl(ArbeloSettings::instance()
                    ->value(URL_KEY, QStringLiteral("https://notifications.ruvidevi.local/arbelo/news.html"))
                    .toString());
}

TessmarkNewsReader::TessmarkNewsReader(QObject* parent)
    : QObject(parent)
    , _network(new QNetworkAccessManager(this))
{
    // Connected before the first fetch, so that no reply can finish unseen.
    connect(_network, &QNetworkAccessManager::finished, this, &TessmarkNewsReader::replyFinished);
    _fetch();
    _timer.setSingleShot(false);
    connect(&_timer, &QTimer::timeout, this, &TessmarkNewsReader::_fetch);
    _timer.start(FETCH_INTERVAL_MS);
}

void TessmarkNewsReader::_fetch()
{
    // TLS as the platform verifies it: a failed verification is a failed reply. The page's
    // server is the one the news window's engine may load the page's pictures from.
    const QUrl url = serverUrl();
    LocalOnlyNetworkAccessManagerFactory::instance()->allowAddress(QStringLiteral("news"), url);
    QNetworkReply* reply = _network->get(QNetworkRequest(url));
    // What the reply holds unread stays small: the page is taken part by part as it comes.
    reply->setReadBufferSize(256 * 1024);
    _pages.insert(reply, QByteArray());
    // A reply without a Content-Length passes here and is measured only as its parts are read.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MAX_PAGE_SIZE)
            _stopTooLarge(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { _readPart(reply); });
}

void TessmarkNewsReader::_readPart(QNetworkReply* reply)
{
    if (_tooLarge.contains(reply) || !_pages.contains(reply))
        return;
    QByteArray& page = _pages[reply];
    // Never more than one byte past the limit in memory.
    page += reply->read(MAX_PAGE_SIZE + 1 - page.size());
    // A page of exactly 4194304 bytes is kept; the one extra byte allowed above is what reveals a
    // longer one. Stopping removes the entry, so page must not be used afterwards.
    if (page.size() > MAX_PAGE_SIZE)
        _stopTooLarge(reply);
}

void TessmarkNewsReader::_stopTooLarge(QNetworkReply* reply)
{
    if (_tooLarge.contains(reply))
        return;
    // Marked before abort(), which can emit finished, and so run replyFinished, before it returns.
    _tooLarge.insert(reply);
    _pages.remove(reply);
    qWarning() << "The news page is larger than" << MAX_PAGE_SIZE << "bytes: ignored";
    reply->abort();
}

void TessmarkNewsReader::replyFinished(QNetworkReply* reply)
{
    if (reply == nullptr)
        return;
    reply->deleteLater();
    if (_tooLarge.remove(reply))
        return;
    // Takes what is still unread at the end. This may be what passes the limit, hence the second
    // look at _tooLarge.
    _readPart(reply);
    if (_tooLarge.remove(reply))
        return;
    const QByteArray page = _pages.take(reply);
    if (reply->error() == QNetworkReply::ContentNotFoundError) {
        _sethasNewNotification(false);
        _sethtml(QString());
    } else if (reply->error() == QNetworkReply::NoError && !_hasNewNotification) {
        // Both properties are set before newNotification, so its receivers can read the new html.
        _sethasNewNotification(true);
        _sethtml(QString::fromUtf8(page));
        Q_EMIT newNotification();
    }
}

void TessmarkNewsReader::_sethtml(const QString& value)
{
    if (_html != value) {
        _html = value;
        Q_EMIT htmlChanged();
    }
}

void TessmarkNewsReader::_sethasNewNotification(bool value)
{
    // A "not found" repeated every hour emits nothing after the first.
    if (_hasNewNotification != value) {
        _hasNewNotification = value;
        Q_EMIT hasNewNotificationChanged();
    }
}
