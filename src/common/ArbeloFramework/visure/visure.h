#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "visure/visureproject.h"

class QQmlEngine;
class QJSEngine;
class RequirementPackage;

// The client of the outside requirements-management server: sign-in, the bearer token, the
// user's projects, and the start of a project's import (carried on by VisureProject). Every
// request to the server, the import's and the requirements' own, is framed by send().
//
// Safety rules of every request: plain http only to an address of this machine (https anywhere),
// redirects only to the same origin, a transfer time limit, nothing of the token in the log, and
// nothing of a request's body but the requirements' verdicts. The password is kept in the
// platform's credential store (Secret Service), read at construction and given to `savedPasswd`
// once the store answers; the user name and the password are written only after the server
// accepted them (a mistyped password would otherwise replace the good one kept). Without a
// credential store the password is not kept.
class Visure : public QObject
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, authToken)
    ARBELO_QML_READONLY_PROPERTY(QString, refreshToken)
    ARBELO_QML_READONLY_PROPERTY(QString, savedId)
    ARBELO_QML_READONLY_PROPERTY(QString, savedPasswd)
    Q_PROPERTY(AbstractZkCustomItemListModel* projects READ projects CONSTANT)
    ARBELO_QML_READONLY_PROPERTY(bool, busyConnecting)
    ARBELO_QML_READONLY_PROPERTY(int, lastHttpCode)
    ARBELO_QML_READONLY_PROPERTY(QString, lastErrorMsg)
    ARBELO_QML_READONLY_PROPERTY(QString, connectionErrorMsg)

public:
    static const QString SETTINGS_KEY_URL;
    static const QString SETTINGS_KEY_ID;
    // A password that older versions kept in plain settings: moved to the credential store (or
    // dropped when there is none) at start, never written.
    static const QString SETTINGS_KEY_PASSWD;
    // Stored when the settings hold no address.
    static const QString DEFAULT_URL;
    // Service and key of the password in the credential store.
    static const QString CREDENTIAL_SERVICE;
    static const QString CREDENTIAL_KEY;

    explicit Visure(QObject* parent = nullptr);
    ~Visure() override;

    static Visure* instance();
    static Visure* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The base address of the server, from the settings ("visure_url").
    QString visureUrl() const;
    QNetworkAccessManager* networkAccessManager() { return &_networkAccessManager; }
    AbstractZkCustomItemListModel* projects() { return &_projects; }
    const QList<VisureProject*>& projectsList() const { return _projects.toList(); }
    VisureProject* currentProject() const { return _currentProject; }

    // Time limit of a request without progress, in ms (tests shorten it).
    int requestTimeoutMs() const { return _requestTimeoutMs; }
    void setRequestTimeoutMs(int ms) { _requestTimeoutMs = ms; }
    // The largest reply taken, in bytes: a longer one is stopped and counts as failed, so that a
    // server cannot fill the editor's memory (the largest replies, 500 items with their
    // attributes, are a few hundred KiB). Tests lower it.
    static constexpr qint64 DEFAULT_MAX_REPLY_BYTES = qint64(64) * 1024 * 1024;
    qint64 maxReplyBytes() const { return _maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { _maxReplyBytes = bytes; }

    // Whether `url` may be used: https, or http to a loopback address.
    static bool isAllowedUrl(const QUrl& url);

    // Sends `verb` to "<base URL>/<apiPath>" with the bearer header when `bearer`, and `body` as
    // compact JSON ("text/json") when given. Null (and a critical log line) when the address is
    // refused or no reply object came back. The reply belongs to the caller.
    // `priority`: the import's chain goes before the many description and link requests.
    // `logBody`: the body is logged ("Payload") after the address, for bodies that hold nothing
    // secret (the requirements' verdicts).
    QNetworkReply* send(const QByteArray& verb, const QString& apiPath, bool bearer, const QJsonObject* body = nullptr,
                        QNetworkRequest::Priority priority = QNetworkRequest::NormalPriority, bool logBody = false);
    // HTTP status of a finished reply (0 without one) and its reason phrase.
    static int statusOf(QNetworkReply* reply);
    static QString reasonOf(QNetworkReply* reply);
    // Failure lines of the import: the reason and the size of the reply (its content is not logged).
    static void logFailure(QNetworkReply* reply);

    // Projects' import state is ended when the document closes (the editor calls it).
    void clearReqs();

public Q_SLOTS:
    void connectToVisure(const QString& id, const QString& passwd);
    void loadProject(VisureProject* project, RequirementPackage* importIntoPackage);

Q_SIGNALS:
    void currentProjectChanged();

private Q_SLOTS:
    void _authReqFinished();
    void _currentProjectSet();
    void _authenticationRequest(QNetworkReply* reply, QAuthenticator* authenticator);
    void _oncurrentProjectDestroyed(QObject* object);

private:
    void _readSavedPassword();
    void _storePassword(const QString& passwd);
    void _setcurrentProject(VisureProject* project);

    QNetworkAccessManager _networkAccessManager;
    ZkCustomItemListModel<VisureProject> _projects;
    QPointer<VisureProject> _currentProject;
    // The sign-in in flight: a newer one supersedes it, and its reply is then dropped.
    QPointer<QNetworkReply> _authReply;
    QString _authId;
    QString _authPasswd;
    QPointer<QNetworkReply> _currentProjectReply;
    int _requestTimeoutMs = 30000;
    qint64 _maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;
};
