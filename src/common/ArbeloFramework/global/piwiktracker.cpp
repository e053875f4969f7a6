/*
 * Turns visits, events and pings into form-encoded posts to the tracking server. The constructor
 * works out once what stays the same: client id, screen size, language and user agent. Each send
 * method starts from prepareUrlQuery, adds its own parameters and hands the query to _post. Custom
 * dimensions and visit variables are kept between calls, so they have to be set before the first
 * request that should carry them. The outcome arrives later through the manager's finished signal,
 * which replyFinished turns into requestSuccess.
 */
#include "global/piwiktracker.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>
#include <QTime>
#include <QUuid>
#include <QtDebug>

namespace {
// Settings key of the generated client id. Under another key the stored id would not be found and
// the installation would count as a new visitor.
const QString KEY_CLIENT_ID = QStringLiteral("PiwikClientId");
}

// An id passed in is used as it is and not stored; an empty one is replaced by the stored or a
// newly generated id. QSettings is opened with the application's own names, so these must be set
// before the tracker is built.
PiwikTracker::PiwikTracker(QCoreApplication* application, QUrl trackerUrl, int siteId, QString clientId)
    : QObject(application)
    , _networkAccessManager(new QNetworkAccessManager(this))
    , _trackerUrl(std::move(trackerUrl))
    , _siteId(siteId)
    , _clientId(std::move(clientId))
{
    // The manager deletes each reply after its finished signal, so no slot may keep the pointer.
    _networkAccessManager->setAutoDeleteReplies(true);
    connect(_networkAccessManager, &QNetworkAccessManager::finished, this, &PiwikTracker::replyFinished);
    connect(_networkAccessManager, &QNetworkAccessManager::sslErrors, this, &PiwikTracker::_onSslErrors);

    if (application != nullptr)
        _applicationName = QCoreApplication::applicationName();

    if (_clientId.isEmpty()) {
        QSettings settings;
        if (settings.contains(KEY_CLIENT_ID)) {
            _clientId = settings.value(KEY_CLIENT_ID).toString();
        } else {
            // The visitor id is 16 hexadecimal digits, so the 32 digits of the MD5 hash of a
            // random UUID are cut in half. The hash only shapes the id.
            _clientId = QString::fromLatin1(
                QCryptographicHash::hash(QUuid::createUuid().toByteArray(), QCryptographicHash::Md5).toHex().left(16));
            settings.setValue(KEY_CLIENT_ID, _clientId);
        }
    }

    // Only a GUI application has screens. With a plain core application, or none, the resolution
    // stays empty and is left out of the requests.
    if (qobject_cast<QGuiApplication*>(application) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect geometry = screen->geometry();
            _screenResolution = QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height());
        }
    }

    // "en_US" becomes "en-us".
    _userLanguage = QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    QString operatingSystem = QStringLiteral("Other");
#ifdef Q_OS_MACOS
    operatingSystem = QStringLiteral("Macintosh ") + QSysInfo::prettyProductName();
#endif
    _userAgent = QStringLiteral("Mozilla/5.0 (%1; %2) Piwik/0.1 (Qt/6.8.2 )").arg(operatingSystem, _userLanguage);
}

// Setting an id again replaces its value. Dimensions go with every request, pings included.
void PiwikTracker::setCustomDimension(int id, QString value)
{
    _customDimensions.insert(id, std::move(value));
}

// Unlike dimensions, these are sent by sendVisit only.
void PiwikTracker::setCustomVisitVariables(const QString& name, QString value)
{
    _visitVariables.insert(name, std::move(value));
}

// Makes the part common to all requests. The page address is made up from the application name and
// the path, so path "open" in application "App" is reported as page "App/open".
QUrlQuery PiwikTracker::prepareUrlQuery(const QString& path)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("idsite"), QString::number(_siteId));
    query.addQueryItem(QStringLiteral("_id"), _clientId);
    query.addQueryItem(QStringLiteral("cid"), _clientId);
    query.addQueryItem(QStringLiteral("url"), QStringLiteral("http://") + _applicationName + QLatin1Char('/') + path);
    query.addQueryItem(QStringLiteral("rec"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("apiv"), QStringLiteral("1"));
    if (!_screenResolution.isEmpty())
        query.addQueryItem(QStringLiteral("res"), _screenResolution);
    if (!_userAgent.isEmpty())
        query.addQueryItem(QStringLiteral("ua"), _userAgent);
    if (!_userLanguage.isEmpty())
        query.addQueryItem(QStringLiteral("lang"), _userLanguage);
    for (auto it = _customDimensions.cbegin(); it != _customDimensions.cend(); ++it)
        query.addQueryItem(QStringLiteral("dimension%1").arg(it.key()), it.value());
    // The local time is read once, so hour, minute and second belong to the same moment.
    const QTime now = QTime::currentTime();
    query.addQueryItem(QStringLiteral("h"), QString::number(now.hour()));
    query.addQueryItem(QStringLiteral("m"), QString::number(now.minute()));
    query.addQueryItem(QStringLiteral("s"), QString::number(now.second()));
    // A fresh number for each request, padded to six digits: 42 is sent as "000042".
    query.addQueryItem(QStringLiteral("rand"),
                       QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0')));
    return query;
}

// Gives the variables as a JSON object numbered from 1, such as {"1":["edition","full"]}, or an
// empty string when there are none, which makes sendVisit leave the parameter out.
QString PiwikTracker::getVisitVariables()
{
    if (_visitVariables.isEmpty())
        return {};
    QStringList entries;
    int number = 1;
    for (auto it = _visitVariables.cbegin(); it != _visitVariables.cend(); ++it, ++number)
        entries.append(QStringLiteral("\"%1\":[\"%2\",\"%3\"]").arg(number).arg(it.key(), it.value()));
    return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
}

void PiwikTracker::sendVisit(const QString& path, const QString& action)
{
    QUrlQuery query = prepareUrlQuery(path);
    const QString visitVariables = getVisitVariables();
    if (!visitVariables.isEmpty())
        query.addQueryItem(QStringLiteral("_cvar"), visitVariables);
    if (!action.isEmpty())
        query.addQueryItem(QStringLiteral("action_name"), action);
    _post(query);
}

// Empty texts are left out, but the value is sent even when it is 0.
void PiwikTracker::sendEvent(const QString& path, const QString& category, const QString& action, const QString& name,
                             int value)
{
    QUrlQuery query = prepareUrlQuery(path);
    if (!category.isEmpty())
        query.addQueryItem(QStringLiteral("e_c"), category);
    if (!action.isEmpty())
        query.addQueryItem(QStringLiteral("e_a"), action);
    if (!name.isEmpty())
        query.addQueryItem(QStringLiteral("e_n"), name);
    query.addQueryItem(QStringLiteral("e_v"), QString::number(value));
    _post(query);
}

void PiwikTracker::sendPing()
{
    QUrlQuery query = prepareUrlQuery(QString());
    query.addQueryItem(QStringLiteral("ping"), QStringLiteral("1"));
    _post(query);
}

void PiwikTracker::_post(const QUrlQuery& query)
{
    QNetworkRequest request(_trackerUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = _networkAccessManager->post(request, query.toString(QUrl::FullyEncoded).toUtf8());
    connect(reply, &QNetworkReply::errorOccurred, this, &PiwikTracker::replyError);
}

// Called for failed requests too; any network error gives requestSuccess(false).
void PiwikTracker::replyFinished(QNetworkReply* reply)
{
    Q_EMIT requestSuccess(reply != nullptr && reply->error() == QNetworkReply::NoError);
}

void PiwikTracker::replyError(QNetworkReply::NetworkError)
{
}

// Only logs. The errors are not ignored on the reply, so the request fails and is reported by
// replyFinished.
void PiwikTracker::_onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    if (reply == nullptr)
        return;
    qWarning() << "Matomo: SSL errors, url=" << reply->url();
    for (const QSslError& error : errors)
        qWarning().noquote() << "-" << error.errorString();
}
