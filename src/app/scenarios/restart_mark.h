#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

// Whether a running editor is a copy started again after a crash (the restarter's mark in its
// environment). Shared by the scenarios and the editor's process tests.
inline bool startedAgainAfterACrash(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> variables = file.readAll().split('\0');
    return std::any_of(variables.cbegin(), variables.cend(),
                       [](const QByteArray& variable) { return variable.startsWith("ARBELO_RESTARTED="); });
}
