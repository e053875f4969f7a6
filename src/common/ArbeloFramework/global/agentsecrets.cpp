#include "global/agentsecrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtDebug>
#include <qt6keychain/keychain.h>

const QString AgentSecrets::CREDENTIAL_SERVICE = QStringLiteral("ruvidevi-arbelo-agent-secrets");

namespace {

QString encoded(const QStringList& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QStringList decoded(const QString& text)
{
    QStringList values;
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array())
        values.append(value.toString());
    return values;
}

} // namespace

AgentSecrets::AgentSecrets(QObject* parent)
    : QObject(parent)
{
}

AgentSecrets* AgentSecrets::instance()
{
    static AgentSecrets secrets;
    return &secrets;
}

QString AgentSecrets::key(const QString& instanceUuid, const QString& agentUuid)
{
    return instanceUuid + QLatin1Char('/') + agentUuid;
}

void AgentSecrets::keep(const QString& key, const QStringList& values)
{
    if (key.isEmpty() || values.isEmpty())
        return;
    _values.insert(key, values);
    const auto stored = _stored.constFind(key);
    if (stored != _stored.cend() && *stored == values)
        return;
    _stored.insert(key, values);
    _write(key, values);
}

QStringList AgentSecrets::known(const QString& key) const
{
    return _values.value(key);
}

void AgentSecrets::fetch(const QString& key, QObject* context, std::function<void(const QStringList&)> done)
{
    QPointer<QObject> guard(context);
    if (_values.contains(key) || key.isEmpty()) {
        const QStringList values = _values.value(key);
        QMetaObject::invokeMethod(this, [guard, done, values] {
            if (guard)
                done(values);
        }, Qt::QueuedConnection);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(CREDENTIAL_SERVICE, this);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, job, key, guard, done] {
        QStringList values;
        if (job->error() == QKeychain::NoError) {
            values = decoded(job->textData());
            _stored.insert(key, values);
            if (!_values.contains(key))
                _values.insert(key, values);
            values = _values.value(key);
        } else if (job->error() != QKeychain::EntryNotFound) {
            qWarning().noquote() << "The credential store could not be read:" << job->errorString();
        }
        if (guard)
            done(values);
    });
    job->start();
}

void AgentSecrets::_write(const QString& key, const QStringList& values)
{
    auto* job = new QKeychain::WritePasswordJob(CREDENTIAL_SERVICE, this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(encoded(values));
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        const bool kept = job->error() == QKeychain::NoError;
        Q_EMIT written(key, kept);
        if (kept)
            return;
        _stored.remove(key); // written again at the next save
        _storeUnavailable = true;
        qWarning().noquote() << "No credential store took the agents' secret options:" << job->errorString();
        if (_told)
            return;
        _told = true;
        _untold = tr("The passwords and other secret options of the agents' command lines are not "
                     "saved: no credential store is available. The document keeps them masked, and "
                     "they are kept only until the editor is closed.");
        Q_EMIT notKept(_untold);
    });
    job->start();
}

void AgentSecrets::clearForTests()
{
    _values.clear();
    _stored.clear();
    _storeUnavailable = false;
    _told = false;
    _untold.clear();
}
