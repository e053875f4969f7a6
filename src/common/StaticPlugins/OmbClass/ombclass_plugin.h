#pragma once

#include "plugins/arbeloclassplugin.h"

// The built-in class type ("ruvidevi_class"): creates OmbClass classes and plain packages.
class OmbClassPlugin : public ArbeloClassPlugin
{
    Q_OBJECT
    Q_INTERFACES(ArbeloClassPluginInterface)

public:
    using ArbeloClassPlugin::ArbeloClassPlugin;

    QString uuid() const override;
    QString name() const override;
    Package* createPackage(const QString& uuid) override;
    Class* createClass(const QString& uuid) override;
};
