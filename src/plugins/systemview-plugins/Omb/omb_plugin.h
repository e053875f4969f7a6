#pragma once

#include "plugins/basearbelosystemviewplugin.h"

// The plug-in of the Omb tool: its toolbar entry, its QML module and one controller per
// tool instance.
class OmbPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "ombplug.json")

public:
    explicit OmbPlugin(QObject* parent = nullptr);

    QString uuid() const override;

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override;

private:
    void _registerQmlTypes();
};
