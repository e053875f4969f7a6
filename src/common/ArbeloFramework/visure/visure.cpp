/*
 * Runs the client side of a requirements server: sign-in, request framing, and the first step of a
 * project import. The constructor reads the address and user name from the settings and starts an
 * asynchronous credential read. connectToVisure() empties the project list and posts the
 * credentials, and _authReqFinished() takes the tokens and refills the list. loadProject() then
 * makes a project current on the server, and _currentProjectSet() hands over to the project itself
 * once that is accepted. Requests go out through send() and answers are judged by statusOf(),
 * where 0 means no usable answer. Sign-in and project selection each keep one pending reply, and a
 * newer call displaces the older one.
 */
#include "visure/visure.h"

#include <QHostAddress>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <qt6keychain/keychain.h>

#include "global/arbelosettings.h"
#include "global/outsideresources.h"
#include "visure/visureproject.h"

const QString Visure::SETTINGS_KEY_URL = QStringLiteral("visure_url");
const QString Visure::SETTINGS_KEY_ID = QStringLiteral("visure_id");
const QString Visure::SETTINGS_KEY_PASSWD = QStringLiteral("visure_passwd");
const QString Visure::DEFAULT_URL = QStringLiteral("https://localhost/VisureAuthoring8");
// Service and key together name the stored entry. Changing either makes a password saved earlier
// impossible to find, and the user has to type it again.
const QString Visure::CREDENTIAL_SERVICE = QStringLiteral("ruvidevi-arbelo-requirements-server");
const QString Visure::CREDENTIAL_KEY = QStringLiteral("password");

Visure::Visure(QObject* parent)
    : QObject(parent)
{
    // The object is handed to QML but lives in a function-local static, so the JavaScript garbage
    // collector must never delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    connect(&_networkAccessManager, &QNetworkAccessManager::authenticationRequired, this,
            &Visure::_authenticationRequest);
    ArbeloSettings* settings = ArbeloSettings::instance();
    if (settings->contains(SETTINGS_KEY_ID))
        setsavedId(settings->value(SETTINGS_KEY_ID).toString());
    // Must come before the visureUrl() call below, which is made only for its side effect: it
    // registers the address with the access manager factory, and that needs a stored value.
    if (!settings->contains(SETTINGS_KEY_URL))
        settings->setValue(SETTINGS_KEY_URL, DEFAULT_URL);
    (void)visureUrl();
    _readSavedPassword();
}

Visure::~Visure()
{
    // The projects go first: their replies must not reach a half-destroyed client.
    _projects.deleteAllItems();
}

Visure* Visure::instance()
{
    // Built on the first call, so the settings read and the credential read of the constructor
    // happen then, not at program start.
    static Visure client;
    return &client;
}

Visure* Visure::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

// More than a getter: each call reads the settings again, so a changed address applies from the
// next request, and registers that address under "requirements".
QString Visure::visureUrl() const
{
    const QString url = ArbeloSettings::instance()->value(SETTINGS_KEY_URL).toString();
    // The configured server is an address the editor's QML may reach (its images, its links).
    LocalOnlyNetworkAccessManagerFactory::instance()->allowAddress(QStringLiteral("requirements"), QUrl(url));
    return url;
}

// --- Credential store ---------------------------------------------------------------------

void Visure::_readSavedPassword()
{
    ArbeloSettings* settings = ArbeloSettings::instance();
    // A password left in plain settings by an older version leaves them now, whatever follows.
    const QString legacy = settings->value(SETTINGS_KEY_PASSWD).toString();
    // The legacy value is copied first because the entry is deleted here, before the store has
    // answered. From then on the copy captured by the lambda is the only one.
    if (settings->contains(SETTINGS_KEY_PASSWD))
        settings->remove(SETTINGS_KEY_PASSWD);
    auto* job = new QKeychain::ReadPasswordJob(CREDENTIAL_SERVICE, this);
    job->setAutoDelete(true);
    job->setKey(CREDENTIAL_KEY);
    // Three outcomes: a stored password wins over the legacy one; with no stored entry the legacy
    // one is used and moved into the store; on another error it serves this session only. With
    // neither, savedPasswd is left as it was.
    connect(job, &QKeychain::Job::finished, this, [this, job, legacy] {
        if (job->error() == QKeychain::NoError) {
            setsavedPasswd(job->textData());
        } else if (!legacy.isEmpty()) {
            setsavedPasswd(legacy);
            if (job->error() == QKeychain::EntryNotFound)
                _storePassword(legacy); // moved into the store
            else
                qWarning() << "No credential store: the password of the settings is not kept";
        }
    });
    job->start();
}

void Visure::_storePassword(const QString& passwd)
{
    auto* job = new QKeychain::WritePasswordJob(CREDENTIAL_SERVICE, this);
    job->setAutoDelete(true);
    job->setKey(CREDENTIAL_KEY);
    job->setTextData(passwd);
    // The job is asynchronous, so a failed write shows up only here, as a log line; the sign-in
    // that led to it is not undone.
    connect(job, &QKeychain::Job::finished, this, [job] {
        if (job->error() != QKeychain::NoError)
            qWarning() << "The password is not kept: no credential store could take it";
    });
    job->start();
}

// --- Request framing ----------------------------------------------------------------------

namespace {
// Set on a reply stopped for its size: it is no answer.
constexpr const char* TOO_LARGE_PROPERTY = "_visureTooLarge";
} // namespace

bool Visure::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host that is not a literal IP address gives a null QHostAddress, so names end here as
    // refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QNetworkReply* Visure::send(const QByteArray& verb, const QString& apiPath, bool bearer, const QJsonObject* body,
                            QNetworkRequest::Priority priority, bool logBody)
{
    const QUrl url(QStringLiteral("%1/%2").arg(visureUrl(), apiPath), QUrl::TolerantMode);
    // The log never shows user information that an address may carry.
    qDebug() << "Calling" << url.toString(QUrl::RemoveUserInfo);
    // Checked before the request is built, so neither the token nor a body is ever attached to a
    // refused address. Callers must handle the null result.
    if (!isAllowedUrl(url)) {
        qCritical() << "Refusing to send to" << url.toString(QUrl::RemoveUserInfo)
                    << ": only https, or http to this machine, may carry requirements-server requests";
        return nullptr;
    }
    QNetworkRequest request(url);
    // A redirect to another scheme, host or port fails the request instead of carrying the bearer
    // header there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(_requestTimeoutMs);
    request.setPriority(priority);
    // The token is read at this moment, so requests sent after a new sign-in carry the new one.
    if (bearer)
        request.setRawHeader("Authorization", QStringLiteral("Bearer %1").arg(authToken()).toUtf8());
    QByteArray payload;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/json"));
        payload = QJsonDocument(*body).toJson(QJsonDocument::Compact);
        // Off by default, which keeps the sign-in body with its password out of the log. Pass true
        // only for bodies without secrets.
        if (logBody)
            qDebug().noquote() << "Payload" << QString::fromUtf8(payload);
    }
    QNetworkReply* reply = nullptr;
    // A GET goes out without the payload. Other verbs send it, empty when no body was given.
    if (verb == "GET")
        reply = _networkAccessManager.get(request);
    else
        reply = _networkAccessManager.sendCustomRequest(request, verb, payload);
    if (!reply) {
        qCritical() << "NetworkAccessManager could not send the request";
        return nullptr;
    }
    // Copied into the lambda: a later setMaxReplyBytes() affects new requests, not those already
    // running.
    const qint64 maxBytes = _maxReplyBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        // The total is -1 while the server has not declared a length, so it passes here and the
        // received count does the work. With the 64 MiB default, a declared length of 100 MiB is
        // stopped at the first report, before the bulk arrives.
        if (received <= maxBytes && total <= maxBytes)
            return;
        // Stops a second warning and a second abort() if progress is reported again for a marked
        // reply.
        if (reply->property(TOO_LARGE_PROPERTY).toBool())
            return;
        qWarning() << "Reply of" << reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                   << "is larger than" << maxBytes << "bytes: stopped";
        // Marked too, for a reply whose last bytes came with this report: it ends as it is.
        reply->setProperty(TOO_LARGE_PROPERTY, true);
        reply->abort();
    });
    return reply;
}

// Gives the HTTP status only for a reply that arrived whole. Headers saying 200 followed by a
// timeout give 0, while a complete 404 gives 404, because HTTP errors fall to the default branch.
// A refused connection has no status attribute, which also converts to 0.
int Visure::statusOf(QNetworkReply* reply)
{
    if (!reply || reply->property(TOO_LARGE_PROPERTY).toBool())
        return 0;
    // A reply cut short (time limit, stopped, connection lost) is no answer, whatever status its
    // headers gave before.
    switch (reply->error()) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return 0;
    default:
        break;
    }
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString Visure::reasonOf(QNetworkReply* reply)
{
    return reply ? reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() : QString();
}

void Visure::logFailure(QNetworkReply* reply)
{
    qCritical() << "Reason:" << reasonOf(reply);
    // Bodies may carry what the server echoed of a request (an error reply may quote the bearer
    // token it refused): only their size is logged.
    qCritical() << "Reply content:" << (reply ? reply->bytesAvailable() : 0) << "bytes";
}

void Visure::_authenticationRequest(QNetworkReply*, QAuthenticator*)
{
    // With the authenticator left unfilled, Qt ends the request with an authentication error, and
    // it reaches the finished() handler like other failures.
    qDebug() << "Authentication request. Nothing is done here.";
}

// --- Sign-in ------------------------------------------------------------------------------

void Visure::connectToVisure(const QString& id, const QString& passwd)
{
    setconnectionErrorMsg(QString());
    setbusyConnecting(true);
    // A sign-in still running is superseded: its reply is dropped.
    if (QNetworkReply* previous = _authReply.data()) {
        // Disconnected before abort(), so that the finished() it emits does not run
        // _authReqFinished(). That slot would have released the reply, hence the deleteLater()
        // here.
        disconnect(previous, nullptr, this, nullptr);
        previous->abort();
        previous->deleteLater();
    }
    _authReply.clear();
    // Deleting the projects also resets the current one through _oncurrentProjectDestroyed(). The
    // list stays empty if this sign-in fails.
    _projects.deleteAllItems();
    QJsonObject body;
    body.insert(QStringLiteral("username"), id);
    body.insert(QStringLiteral("password"), passwd);
    body.insert(QStringLiteral("licenseType"), QStringLiteral("AUTHORING"));
    QNetworkReply* reply = send("POST", QStringLiteral("api/v1/authenticate"), false, &body);
    if (!reply) {
        setconnectionErrorMsg(tr("Failed to connect"));
        setbusyConnecting(false);
        return;
    }
    _authReply = reply;
    // Held until the server answers, because only then is it known whether they may be saved.
    _authId = id;
    _authPasswd = passwd;
    connect(reply, &QNetworkReply::finished, this, &Visure::_authReqFinished);
}

void Visure::_authReqFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below, and the early
    // returns do not leak it.
    reply->deleteLater();
    if (reply != _authReply.data())
        return; // superseded
    _authReply.clear();
    // Moves the credentials out of the members, so the password does not linger there after a
    // failed sign-in either.
    const QString id = std::exchange(_authId, QString());
    const QString passwd = std::exchange(_authPasswd, QString());
    const int status = statusOf(reply);
    setlastHttpCode(status);
    qDebug() << "Authentication reply finished with status code" << status;
    if (status != 200) {
        setconnectionErrorMsg(tr("Failed to connect"));
        setlastErrorMsg(reasonOf(reply));
        setbusyConnecting(false);
        return;
    }
    qDebug() << "Response";
    // A body that is not a JSON object gives an empty one here: the tokens become empty, no
    // project is listed and nothing is saved.
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonObject accessToken = json.value(QStringLiteral("accessToken")).toObject();
    setauthToken(accessToken.value(QStringLiteral("token")).toString());
    setrefreshToken(accessToken.value(QStringLiteral("refreshToken")).toString());
    QList<VisureProject*> projects;
    for (const QJsonValue& value : json.value(QStringLiteral("projects")).toArray()) {
        const QJsonObject project = value.toObject();
        const QString code = project.value(QStringLiteral("code")).toString();
        const QString name = project.value(QStringLiteral("name")).toString();
        const QJsonArray groups = project.value(QStringLiteral("groups")).toArray();
        // The server is told a group together with the project, so one without groups is left out.
        // With several, the first is used: groups with ids 7 and 9 give 7.
        if (groups.isEmpty()) {
            qDebug() << "Project" << name << "with code" << code
                     << "has no 'groups' defined and therefore cannot be loaded. Skipping";
            continue;
        }
        projects.append(new VisureProject(project.value(QStringLiteral("id")).toInt(),
                                          groups.first().toObject().value(QStringLiteral("id")).toInt(), code, name));
    }
    _projects.appendRows(projects);
    // Only an accepted sign-in is remembered: a mistyped password would replace the good one.
    if (!authToken().isEmpty()) {
        ArbeloSettings::instance()->setValue(SETTINGS_KEY_ID, id);
        _storePassword(passwd);
    }
    setbusyConnecting(false);
}

// --- Projects -----------------------------------------------------------------------------

void Visure::loadProject(VisureProject* project, RequirementPackage* importIntoPackage)
{
    // The pointer may come from QML and outlive a new sign-in, which deletes the projects, so
    // membership in the list is checked before the project is used.
    if (!project || !importIntoPackage || !_projects.holds(project)) {
        qWarning() << "A project of the list and a requirement package are needed to import";
        return;
    }
    if (project->busyImporting()) {
        qWarning() << "Project" << project->name() << "is being imported already";
        return;
    }
    QJsonObject body;
    body.insert(QStringLiteral("project"), project->projId());
    body.insert(QStringLiteral("group"), project->groupId());
    QNetworkReply* reply = send("POST", QStringLiteral("api/v1/project/current"), true, &body);
    // The target package and the busy flag are set before the answer can arrive:
    // _currentProjectSet() continues only for a project still marked busy.
    project->setimportInto(importIntoPackage);
    project->setbusyImporting(true);
    _setcurrentProject(project);
    if (!reply)
        return;
    // Only the latest selection counts. Without the disconnect, the abort would run
    // _currentProjectSet() for the displaced request.
    if (QNetworkReply* previous = _currentProjectReply.data()) {
        disconnect(previous, nullptr, this, nullptr);
        previous->abort();
        previous->deleteLater();
    }
    _currentProjectReply = reply;
    connect(reply, &QNetworkReply::finished, this, &Visure::_currentProjectSet);
}

// Starts the download of the document hierarchy, but only after the server answered 200 to the
// selection. From there VisureProject carries the import on.
void Visure::_currentProjectSet()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != _currentProjectReply.data())
        return;
    _currentProjectReply.clear();
    const int status = statusOf(reply);
    setlastHttpCode(status);
    qDebug() << "Reply finished with status code" << status;
    if (status != 200) {
        setlastErrorMsg(reasonOf(reply));
        return;
    }
    // The project may be gone (a new sign-in) or cleared (the document closed) meanwhile.
    if (_currentProject && _currentProject->busyImporting())
        _currentProject->requestDocumentHierarchy();
}

void Visure::_setcurrentProject(VisureProject* project)
{
    // Choosing the same project again must not connect destroyed() twice or emit a change that did
    // not happen.
    if (_currentProject == project)
        return;
    // Without this, deleting a formerly current project later would clear the one that is current
    // now.
    if (_currentProject)
        disconnect(_currentProject, &QObject::destroyed, this, &Visure::_oncurrentProjectDestroyed);
    _currentProject = project;
    if (project)
        connect(project, &QObject::destroyed, this, &Visure::_oncurrentProjectDestroyed);
    Q_EMIT currentProjectChanged();
}

// A QPointer goes null silently when its object dies; this slot exists to announce it, so that
// users of currentProject() read it again.
void Visure::_oncurrentProjectDestroyed(QObject*)
{
    _currentProject.clear();
    Q_EMIT currentProjectChanged();
}

// Works on each project but removes none: the list, the tokens and the current project stay. A
// selection reply still on its way is then ignored by the busy check in _currentProjectSet().
void Visure::clearReqs()
{
    for (VisureProject* project : _projects.toList())
        if (project)
            project->clear();
}
