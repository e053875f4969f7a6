#pragma once

#include "abstractmodule.h"

// The logs' module: the QML types of log windows and lists; quitting closes every log window.
class LogsModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
    void onApplicationAboutToQuit() override;
};
