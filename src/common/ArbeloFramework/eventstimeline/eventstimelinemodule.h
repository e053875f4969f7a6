#pragma once

#include "abstractmodule.h"

// Module of the events timeline: registers its enumerations (singletons) and its classes with
// QML ("RuvideviArbelo" 1.0). The registry itself is registered by the timeline's extension.
class EventsTimelineModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
};
