#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The context of a simulation run of a system view: an identity drawn when the run starts and a
// timestamped log. A plain value: passing it on copies it, and copies then log independently.
class SystemSimulationContext
{
public:
    struct SystemSimulationContextEntry
    {
        // The local date and time at which the entry was logged.
        QDateTime dateTime;
        QString text;
    };

    // Logs "New context initialized". The identity is drawn when first asked for, or when the
    // context is first copied: copies share it.
    SystemSimulationContext();
    SystemSimulationContext(const SystemSimulationContext& other);
    SystemSimulationContext& operator=(const SystemSimulationContext& other);
    SystemSimulationContext(SystemSimulationContext&&) noexcept = default;
    SystemSimulationContext& operator=(SystemSimulationContext&&) noexcept = default;

    QString uuid() const;
    // The creation's entry first.
    QList<SystemSimulationContextEntry> entries() const;

    void logEntry(const QString& text);
    // "<uuid> - <local date-time, ISO 8601 with milliseconds> - <text>", one line per entry.
    QStringList getLogRepport() const;

private:
    // Drawn on demand: every instance and every IO of a view holds a context, most never asked
    // for its identity.
    mutable QString _uuid;
    // The creation's entry is its time alone, in milliseconds since the epoch (every instance and
    // IO logs it: no list, no text, no date-time until asked for); the entries logged since follow.
    qint64 _createdAt;
    QList<SystemSimulationContextEntry> _entries;
};
