#pragma once

#include "abstractmodule.h"

// Module of the library views: their shared QML components and the script-tree search proxy, in
// the QML module "Arbelo.Library" 1.0.
class LibraryModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
};
