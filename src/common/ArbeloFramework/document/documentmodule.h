#pragma once

#include "abstractmodule.h"

// Module of the open document: registers the document handler and the classes of the document
// model with QML ("RuvideviArbelo" 1.0).
class DocumentModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
};
