#pragma once

#include "plugins/basearbelosystemviewplugin.h"

// The splitter: the round tool standing for a split of one output's values among several inputs.
class SplitterPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "splitter_plugin.json")

public:
    explicit SplitterPlugin(QObject* parent = nullptr);

    QString uuid() const override;

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override;

private:
    static void _registerQmlTypes();
};
