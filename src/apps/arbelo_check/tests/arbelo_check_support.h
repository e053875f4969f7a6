#pragma once

// What the tests of arbelo_check share: the program run as a user runs it, and files written
// for it.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ArbeloCheckTest {

struct RunResult {
    int status = -1;
    QString out;
    QString err;
};

inline RunResult run(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ARBELO_CHECK_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// The value of a summary line ("tools: 12" gives 12), or -1.
inline int summary(const QString& out, const QString& name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1: (\\d+)$").arg(name), QRegularExpression::MultilineOption).match(out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The summary line of a document's classes: its own ones and those of the plug-ins loaded.
inline QString classesLine(int documentClasses)
{
    static const int pluginClasses = [] {
        QTemporaryDir folder;
        return summary(run({write(folder, QStringLiteral("empty.ombsystem"), R"({"systemViews": [{"name": "A"}]})")}).out,
                       QStringLiteral("classes"));
    }();
    return QStringLiteral("classes: %1").arg(pluginClasses + documentClasses);
}

} // namespace ArbeloCheckTest
