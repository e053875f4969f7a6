#pragma once

#include "plugins/basearbelosystemviewplugin.h"

// The plug-in of the Observer tool: its toolbar entry, its QML module and one controller per
// tool instance.
class ObserverPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "observerplug.json")

public:
    explicit ObserverPlugin(QObject* parent = nullptr);

    QString uuid() const override;

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override;

private:
    void _registerQmlTypes();
};
