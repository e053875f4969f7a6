#include "document/system/systemsimulationcontext.h"

#include "global/arbeloutils.h"

SystemSimulationContext::SystemSimulationContext()
{
    logEntry(QStringLiteral("New context initialized"));
}

SystemSimulationContext::SystemSimulationContext(const SystemSimulationContext& other)
    : _uuid(other.uuid())
    , _entries(other._entries)
{
}

SystemSimulationContext& SystemSimulationContext::operator=(const SystemSimulationContext& other)
{
    if (this != &other) {
        _uuid = other.uuid();
        _entries = other._entries;
    }
    return *this;
}

QString SystemSimulationContext::uuid() const
{
    if (_uuid.isEmpty())
        _uuid = ArbeloUtils::generateUUID();
    return _uuid;
}

void SystemSimulationContext::logEntry(const QString& text)
{
    _entries.append({QDateTime::currentMSecsSinceEpoch(), text});
}

QStringList SystemSimulationContext::getLogRepport() const
{
    QStringList lines;
    lines.reserve(_entries.size());
    for (const SystemSimulationContextEntry& entry : _entries) {
        const QString when = entry.dateTime().toString(Qt::ISODateWithMs);
        lines.append(QStringLiteral("%1 - %2 - %3").arg(uuid(), when, entry.text));
    }
    return lines;
}
