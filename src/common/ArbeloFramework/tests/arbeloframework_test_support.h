#pragma once

// Helpers shared by the framework's tests.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QString>
#include <QtGlobal>
#include <QTest>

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

} // namespace ArbeloFrameworkTest
