#pragma once

#include "document/system/systemviewbaseinstancecontroller.h"

// The end of a simulation run: each trigger received logs the report of the run it carries.
class EndSimuController : public SystemViewToolInstanceController
{
    Q_OBJECT

public:
    explicit EndSimuController(SystemViewToolInstance* instance, QObject* parent = nullptr);

    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

    // The lines logged for the last trigger (the report of its run).
    QStringList lastReport() const { return _lastReport; }

private Q_SLOTS:
    void _printReportOfReceivedContext();

private:
    QStringList _lastReport;
};
