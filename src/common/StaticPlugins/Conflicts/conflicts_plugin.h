#pragma once

#include "plugins/arbelomoduleplugin.h"

// The conflicts window: an extension compiled into the framework, never in the modules menu, one
// new window per request (SystemViewManager::openConflicts), each with its own ConflictsModule.
class ConflictsPlugin : public ArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "conflicts_plugin.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    explicit ConflictsPlugin(QObject* parent = nullptr);

    QString uuid() const override;
    ArbeloModule* createArbeloModule() override;

private:
    // "Arbelo.Conflicts" 1.0: ConflictsModule and Conflict (uncreatable), BaseConflictContainer.
    static void _registerQmlTypes();
};
