#include "document/system/systemsimulationcontext.h"

#include "global/arbeloutils.h"

SystemSimulationContext::SystemSimulationContext()
    : _uuid(ArbeloUtils::generateUUID())
{
    logEntry(QStringLiteral("New context initialized"));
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
        lines.append(QStringLiteral("%1 - %2 - %3").arg(_uuid, when, entry.text));
    }
    return lines;
}
