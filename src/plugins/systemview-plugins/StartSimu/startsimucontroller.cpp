/*
 * Starts a simulation run through the tool's trigger output and paints the tool. The constructor
 * requests the trigger, sendNewSimulationContext puts a new context on it and fires it, and
 * paintInstance shows whether it is linked.
 */
#include "startsimucontroller.h"

#include <QPainter>

#include "document/system/systemsimulationcontext.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "toolcommon.h"

StartSimuController::StartSimuController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceSize(80, 80);
    setinstanceMinimumSize(80, 80);
    setinstanceMaximumSize(80, 80);
    setHasTriggerOut(true);
}

void StartSimuController::sendNewSimulationContext()
{
    SystemViewTriggerIO* trigger = triggerOut();
    // Stops a debug build; a release build drops the assert and returns quietly below.
    Q_ASSERT_X(trigger, "sendNewSimulationContext", "_triggerOut");
    if (!trigger)
        return;
    // The context must be set before the impulsion, or the trigger would fire with the previous
    // one.
    trigger->setcurrentSimulationContext(SystemSimulationContext());
    ToolCommon::writeImpulsion(trigger);
}

void StartSimuController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    const QPointF centre(w / 2, h / 2);
    const bool linked = triggerOut() && triggerOut()->hasLinks();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(linked ? palette.ioTrigger() : ToolCommon::UNLINKED);
    // At 80 by 80 the bar covers x 40 to 80 and y 38 to 42, up to the trigger on the right edge.
    painter.drawRect(QRectF(centre.x(), centre.y() - 2, w / 2, 4));
    SystemViewBaseInstance::paintTrigger(painter, palette, linked, QPointF(w, centre.y()), 1.0);
    ToolCommon::paintLabelledDisc(painter, centre, tr("START"));
}
