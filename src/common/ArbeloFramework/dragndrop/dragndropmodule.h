#pragma once

#include "abstractmodule.h"

// Registers the drag-and-drop types for QML ("RuvideviArbelo" 1.0): the drag utility as a
// singleton, the drop interpreter as a type QML cannot create.
class DragNDropModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
};
