// The Zenoh gateway as an agent class of the editor.
#pragma once

#include "shippedagentplugin.h"
#include "zenohinstancecontroller.h"

class ZenohPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "zenohplug.json")

public:
    static const QString ZENOH_NAME;
    explicit ZenohPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
