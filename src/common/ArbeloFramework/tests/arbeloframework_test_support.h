#pragma once

// Helpers shared by the framework's tests.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <functional>

namespace ArbeloFrameworkTest {

inline const QString ORGANIZATION = QStringLiteral("RuvideviTests");
inline const QString APPLICATION = QStringLiteral("ArbeloFrameworkTests");

// Points the home, settings, data and runtime folders of this process (and of the processes it
// starts) into `path`.
inline void setHome(const QString& path)
{
    const QByteArray root = QFile::encodeName(path);
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_DOCUMENTS_DIR", root + "/Documents");
    QDir().mkpath(path + QStringLiteral("/config"));
    QDir().mkpath(path + QStringLiteral("/data"));
}

// Before the application object: no display needed (unless one is asked for) and the home
// folders in `home`. False when `home` could not be made.
inline bool prepareHeadless(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!home.isValid())
        return false;
    setHome(home.path());
    return true;
}

// After the application object: the names under which settings are kept.
inline void nameApplication()
{
    QCoreApplication::setOrganizationName(ORGANIZATION);
    QCoreApplication::setApplicationName(APPLICATION);
}

// Runs the event loop until the condition holds or the time is over; the condition's value.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

#if defined(__GNUC__)
// The place of a virtual operation in its class's table, from a pointer to it (the Itanium C++
// ABI stores one more than the entry's offset in bytes); -1 for an operation that is not virtual.
// Plug-ins built apart call the virtual operations of the framework's bases by their place.
template <typename Method>
std::ptrdiff_t virtualSlot(Method method)
{
    static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &method, sizeof(words));
    return (words[0] & 1) ? (words[0] - 1) / std::ptrdiff_t(sizeof(void*)) : -1;
}

// The place of the first virtual operation a direct QObject subclass adds.
inline std::ptrdiff_t firstSlotAfterQObject()
{
    struct QObjectTable : QObject
    {
        static std::ptrdiff_t lastSlot() { return virtualSlot(&QObjectTable::disconnectNotify); }
    };
    return QObjectTable::lastSlot() + 1;
}
#endif

} // namespace ArbeloFrameworkTest
