#pragma once

#include "plugins/arbeloclassplugin.h"

// The built-in class type ("ruvidevi_class"): creates OmbClass classes and plain packages.
class OmbClassPlugin : public ArbeloClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.ArbeloClassPluginInterface/1.0" FILE "ombclass_plugin.json")
    Q_INTERFACES(ArbeloClassPluginInterface)

public:
    explicit OmbClassPlugin(QObject* parent = nullptr);

    QString uuid() const override;
    QString name() const override;
    // The pages of this type (resource bundle "OmbClass" under "/qml/OmbClass/").
    QUrl getPackageViewItemUrl() const override { return QUrl(QStringLiteral("qrc:/qml/OmbClass/PackageViewItem.qml")); }
    QUrl getClassViewItemUrl() const override { return QUrl(QStringLiteral("qrc:/qml/OmbClass/ClassViewItem.qml")); }
    Class* createClass(const QString& uuid) const override;
    Package* createPackage(const QString& uuid) const override;

private:
    // QML module "Arbelo.Class.OmbClass" 1.0: the class and its elements (uncreatable), the
    // editing API OmbClassManager and the categories DetailedTypeCategory (singletons), and
    // SortFilterDetailedType.
    static void _registerQmlTypes();
};
