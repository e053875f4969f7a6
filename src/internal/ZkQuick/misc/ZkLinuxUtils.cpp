#include "ZkLinuxUtils.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>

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
    QFile cpuInfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuInfo.open(QIODevice::ReadOnly))
        _setcpuName(_cpuNameFromCpuInfo(cpuInfo.read(1024 * 1024)));
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        _setphysicalMemory(qint64(pages) * qint64(pageSize));
    _subscribeToLogind();
}

ZkLinuxUtils* ZkLinuxUtils::instance()
{
    static ZkLinuxUtils _instance;
    return &_instance;
}

QString ZkLinuxUtils::_cpuNameFromCpuInfo(const QByteArray& cpuInfo)
{
    const QList<QByteArray> lines = cpuInfo.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "model name")
            continue;
        const QString name = QString::fromUtf8(line.mid(colon + 1)).simplified();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Unknown");
}

void ZkLinuxUtils::_subscribeToLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"), this, SLOT(_onPrepareForSleep(bool)));
    QDBusMessage request = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, QStringLiteral("GetSessionByPID"));
    request << quint32(getpid());
    // Bounded: start-up never waits long for a slow or missing logind.
    const QDBusReply<QDBusObjectPath> session = bus.call(request, QDBus::Block, 1000);
    if (!session.isValid())
        return;
    const QString path = session.value().path();
    bus.connect(kLogind, path, kLogindSession, QStringLiteral("Lock"), this, SLOT(_onSessionLock()));
    bus.connect(kLogind, path, kLogindSession, QStringLiteral("Unlock"), this, SLOT(_onSessionUnlock()));
}

void ZkLinuxUtils::_onPrepareForSleep(bool start)
{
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
