#pragma once

#include "plugins/basearbelosystemviewplugin.h"

// The container: a resizable group tool with a header, a background colour or image, an opacity
// and a border.
class ContainerPlugin : public ArbeloSystemViewGroupToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewGroupToolPlugin/1.0" FILE "container_plugin.json")

public:
    explicit ContainerPlugin(QObject* parent = nullptr);

    QString uuid() const override;

protected:
    SystemViewGroupToolInstanceController* _createController(SystemViewGroupToolInstance* instance) override;

private:
    static void _registerQmlTypes();
};
