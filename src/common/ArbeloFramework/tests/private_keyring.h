#pragma once

// A keyring daemon (the desktop's Secret Service) on a private D-Bus, for the tests of what the
// editor keeps in the credential store: the test runs again as a child of itself, with the
// variable `childVariable` set, inside that bus; the user's own bus and keyring are never reached.
// The three processes end with the test process.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "end_with_test.h"

namespace ArbeloFrameworkTest {

// Whether the daemon and the bus exist here (the test is skipped otherwise).
inline bool privateKeyringAvailable()
{
    return !QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty()
           && !QStandardPaths::findExecutable("dbus-daemon").isEmpty();
}

// Runs this program's test `testName` ("Suite.Test") as a child beside a private bus and keyring;
// the child's output in `output`; true when it passed.
inline bool runInPrivateKeyring(const char* testName, const char* childVariable, QString* output)
{
    QTemporaryDir runtime;
    QProcess busProcess;
    busProcess.setChildProcessModifier(ruvidevi_test::EndWithTest());
    busProcess.start(QStandardPaths::findExecutable("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!busProcess.waitForStarted(5000) || !waitUntil([&] { return busProcess.canReadLine(); }))
        return false;
    const QByteArray address = busProcess.readLine().trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("HOME", runtime.path());
    env.insert("XDG_DATA_HOME", runtime.filePath("data"));
    QProcess keyring;
    keyring.setProcessEnvironment(env);
    keyring.setChildProcessModifier(ruvidevi_test::EndWithTest());
    keyring.start(QStandardPaths::findExecutable("gnome-keyring-daemon"), {"--unlock", "--components=secrets", "--foreground"});
    if (!keyring.waitForStarted(5000))
        return false;
    keyring.write("test-keyring-password");
    keyring.closeWriteChannel();
    // Ready once the daemon owns the Secret Service's name on the bus.
    const QString send = QStandardPaths::findExecutable("dbus-send");
    waitUntil([&] {
        if (send.isEmpty() || keyring.state() == QProcess::NotRunning)
            return true;
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start(send, {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
        ask.waitForFinished(2000);
        return ask.readAllStandardOutput().contains("boolean true");
    });
    QProcess child;
    env.insert(QString::fromLatin1(childVariable), "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier(ruvidevi_test::EndWithTest());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(testName)});
    const bool finished = child.waitForFinished(60000);
    *output = QString::fromUtf8(child.readAll());
    keyring.kill();
    keyring.waitForFinished(5000);
    busProcess.kill();
    busProcess.waitForFinished(5000);
    return finished && child.exitCode() == 0 && output->contains("[  PASSED  ] 1 test");
}

} // namespace ArbeloFrameworkTest
