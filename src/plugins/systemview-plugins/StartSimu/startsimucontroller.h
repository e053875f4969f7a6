#pragma once

#include "document/system/systemviewbaseinstancecontroller.h"

// The start of a simulation run: its button makes a new simulation context and fires the trigger
// output with it; the links hand the context on.
class StartSimuController : public SystemViewToolInstanceController
{
    Q_OBJECT

public:
    explicit StartSimuController(SystemViewToolInstance* instance, QObject* parent = nullptr);

    Q_INVOKABLE void sendNewSimulationContext();

    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;
};
