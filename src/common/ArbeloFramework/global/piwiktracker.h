#pragma once

#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

class QCoreApplication;
class QNetworkAccessManager;

// Client of the Matomo HTTP tracking protocol: visits, events and keep-alive pings of one
// visitor on one site, each sent as one HTTP POST with a form-encoded body. Knows nothing of the
// editor; the usage analytics decides what is sent. Lives on the thread that created it.
class PiwikTracker : public QObject
{
    Q_OBJECT

public:
    PiwikTracker(QCoreApplication* application, QUrl trackerUrl, int siteId, QString clientId);

    void sendVisit(const QString& path, const QString& action);
    void sendEvent(const QString& path, const QString& category, const QString& action, const QString& name, int value);
    void sendPing();

    void setCustomDimension(int id, QString value);
    void setCustomVisitVariables(const QString& name, QString value);

    QUrlQuery prepareUrlQuery(const QString& path);
    QString getVisitVariables();

    QString clientId() const { return _clientId; }
    QString userAgent() const { return _userAgent; }

Q_SIGNALS:
    void requestSuccess(bool success);

private Q_SLOTS:
    void replyFinished(QNetworkReply* reply);
    void replyError(QNetworkReply::NetworkError code);
    void _onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    void _post(const QUrlQuery& query);

    QNetworkAccessManager* _networkAccessManager;
    QString _applicationName;
    QUrl _trackerUrl;
    int _siteId;
    QString _clientId;
    QString _screenResolution;
    QString _userAgent;
    QString _userLanguage;
    QHash<int, QString> _customDimensions;
    QHash<QString, QString> _visitVariables;
};
