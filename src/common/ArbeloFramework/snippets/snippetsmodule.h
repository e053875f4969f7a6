#pragma once

#include "abstractmodule.h"

// Module of the snippets: the QML types of snippet logs and snippet lists, and the resources of
// the snippet engine (its predefined script).
class SnippetsModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
};
