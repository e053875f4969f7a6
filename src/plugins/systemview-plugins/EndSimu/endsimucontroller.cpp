/*
 * Closes a simulation run: each write on the trigger input adds a final entry to the log of the
 * context it carries, then stores the report and prints it line by line. The instance has a fixed
 * size and is drawn as a labelled disc with the trigger on its left.
 */
#include "endsimucontroller.h"

#include <QLoggingCategory>
#include <QPainter>

#include "document/system/systemsimulationcontext.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "toolcommon.h"

EndSimuController::EndSimuController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceSize(80, 80);
    setinstanceMinimumSize(80, 80);
    setinstanceMaximumSize(80, 80);
    setHasTriggerIn(true);
    if (triggerIn())
        connect(triggerIn(), &SystemViewBaseIO::written, this, &EndSimuController::_printReportOfReceivedContext);
}

void EndSimuController::_printReportOfReceivedContext()
{
    Q_ASSERT(triggerIn());
    // Q_ASSERT is normally compiled out of release builds, so this test covers a missing trigger
    // there.
    if (!triggerIn())
        return;
    SystemSimulationContext context = triggerIn()->currentSimulationContext();
    // Logged before the report is taken, so that the report can contain this entry.
    context.logEntry(QStringLiteral("End of simulation"));
    // Replaces the lines of the previous trigger; reports do not add up.
    _lastReport = context.getLogRepport();
    qInfo() << "Simulation" << context.uuid() << "ended";
    qInfo() << "Report:";
    for (const QString& line : std::as_const(_lastReport))
        qInfo().noquote() << line;
}

void EndSimuController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    const QPointF centre(w / 2, h / 2);
    const bool linked = triggerIn() && triggerIn()->hasLinks();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(linked ? palette.ioTrigger() : ToolCommon::UNLINKED);
    // At 80 by 80 the bar spans x 0 to 40 and y 38 to 42. The disc is painted after it, over its
    // inner end.
    painter.drawRect(QRectF(0, centre.y() - 2, centre.x(), 4));
    ToolCommon::paintLabelledDisc(painter, centre, tr("END"));
    SystemViewBaseInstance::paintTrigger(painter, palette, linked, QPointF(0, centre.y()), 1.0);
}
