/*
 * Keeps a timestamped log for one simulation context and renders it as text lines, each starting
 * with the context's uuid. The uuid is generated at its first use, and copies share it along with
 * the creation time and entries so far.
 */
#include "document/system/systemsimulationcontext.h"

#include "global/arbeloutils.h"

namespace {
const QString CREATION_TEXT = QStringLiteral("New context initialized");
}

SystemSimulationContext::SystemSimulationContext()
    : _createdAt(QDateTime::currentMSecsSinceEpoch())
{
}

// Calls uuid() rather than copying the member: a source without an id gets one now, otherwise both
// objects would later generate different ones.
SystemSimulationContext::SystemSimulationContext(const SystemSimulationContext& other)
    : _uuid(other.uuid())
    , _createdAt(other._createdAt)
    , _entries(other._entries)
{
}

SystemSimulationContext& SystemSimulationContext::operator=(const SystemSimulationContext& other)
{
    if (this != &other) {
        _uuid = other.uuid();
        _createdAt = other._createdAt;
        _entries = other._entries;
    }
    return *this;
}

QList<SystemSimulationContext::SystemSimulationContextEntry> SystemSimulationContext::entries() const
{
    QList<SystemSimulationContextEntry> all;
    all.reserve(_entries.size() + 1);
    // The creation line is built on each call and not stored, so the result holds at least one
    // entry.
    all.append({QDateTime::fromMSecsSinceEpoch(_createdAt), CREATION_TEXT});
    all.append(_entries);
    return all;
}

QString SystemSimulationContext::uuid() const
{
    if (_uuid.isEmpty())
        _uuid = ArbeloUtils::generateUUID();
    return _uuid;
}

void SystemSimulationContext::logEntry(const QString& text)
{
    _entries.append({QDateTime::currentDateTime(), text});
}

QStringList SystemSimulationContext::getLogRepport() const
{
    const QList<SystemSimulationContextEntry> all = entries();
    QStringList lines;
    lines.reserve(all.size());
    for (const SystemSimulationContextEntry& entry : all) {
        const QString when = entry.dateTime.toString(Qt::ISODateWithMs);
        lines.append(QStringLiteral("%1 - %2 - %3").arg(uuid(), when, entry.text));
    }
    return lines;
}
