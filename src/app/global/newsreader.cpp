#include "global/newsreader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QtDebug>

#include "global/arbelosettings.h"

const QString TessmarkNewsReader::URL_KEY = QStringLiteral("news/url");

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
    connect(_network, &QNetworkAccessManager::finished, this, &TessmarkNewsReader::replyFinished);
    _fetch();
    _timer.setSingleShot(false);
    connect(&_timer, &QTimer::timeout, this, &TessmarkNewsReader::_fetch);
    _timer.start(FETCH_INTERVAL_MS);
}

void TessmarkNewsReader::_fetch()
{
    // TLS as the platform verifies it: a failed verification is a failed reply.
    _network->get(QNetworkRequest(serverUrl()));
}

void TessmarkNewsReader::replyFinished(QNetworkReply* reply)
{
    if (reply == nullptr)
        return;
    if (reply->error() == QNetworkReply::ContentNotFoundError) {
        _sethasNewNotification(false);
        _sethtml(QString());
    } else if (reply->error() == QNetworkReply::NoError && !_hasNewNotification) {
        if (reply->bytesAvailable() > MAX_PAGE_SIZE) {
            qWarning() << "The news page is larger than" << MAX_PAGE_SIZE << "bytes: ignored";
        } else {
            _sethasNewNotification(true);
            _sethtml(QString::fromUtf8(reply->readAll()));
            Q_EMIT newNotification();
        }
    }
    reply->deleteLater();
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
    if (_hasNewNotification != value) {
        _hasNewNotification = value;
        Q_EMIT hasNewNotificationChanged();
    }
}
