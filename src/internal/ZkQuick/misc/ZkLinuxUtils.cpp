/*
 * Turns systemd-logind's D-Bus signals into the sleep, wake, lock and unlock signals of the base
 * class. The constructor subscribes; after that the bus calls the private slots, which only
 * re-emit, and the base class's own slots, connected to those signals, change the state.
 */
#include "ZkLinuxUtils.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");

} // namespace

ZkLinuxUtils::ZkLinuxUtils(QObject* parent)
    : ZkOSUtils(parent)
{
    _subscribeToLogind();
}

ZkLinuxUtils* ZkLinuxUtils::instance()
{
    static ZkLinuxUtils _instance;
    return &_instance;
}

void ZkLinuxUtils::_subscribeToLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"), this, SLOT(_onPrepareForSleep(bool)));
    // The path of a session object isn't fixed, so logind must first say which session this
    // process belongs to.
    QDBusMessage request = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, QStringLiteral("GetSessionByPID"));
    request << quint32(getpid());
    // Bounded: start-up never waits long for a slow or missing logind.
    const QDBusReply<QDBusObjectPath> session = bus.call(request, QDBus::Block, 1000);
    // After an error reply or the one-second timeout the sleep subscription made above still
    // stands.
    if (!session.isValid())
        return;
    const QString path = session.value().path();
    bus.connect(kLogind, path, kLogindSession, QStringLiteral("Lock"), this, SLOT(_onSessionLock()));
    bus.connect(kLogind, path, kLogindSession, QStringLiteral("Unlock"), this, SLOT(_onSessionUnlock()));
}

void ZkLinuxUtils::_onPrepareForSleep(bool start)
{
    // logind sends true just before the machine sleeps and false once it has woken.
    if (start)
        Q_EMIT systemSleep();
    else
        Q_EMIT systemWake();
}

void ZkLinuxUtils::_onSessionLock()
{
    Q_EMIT userSessionLocked();
}

void ZkLinuxUtils::_onSessionUnlock()
{
    Q_EMIT userSessionUnlocked();
}
