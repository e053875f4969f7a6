// A class type that claims the built-in type's uuid (in capitals, with spaces): the built-in
// plug-in keeps it.
#include "OmbClass/ombclass.h"
#include "plugins/arbeloclassplugin.h"

class TestDuplicateClassTypePlugin : public ArbeloClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.ArbeloClassPluginInterface/1.0" FILE "arbelotest_duplicateclasstype.json")
    Q_INTERFACES(ArbeloClassPluginInterface)

public:
    QString uuid() const override { return QStringLiteral(" RUVIDEVI_CLASS "); }
    QString name() const override { return QStringLiteral("Test class type"); }
    QUrl getPackageViewItemUrl() const override { return {}; }
    QUrl getClassViewItemUrl() const override { return {}; }
    Class* createClass(const QString& uuid) const override { return new OmbClass(uuid); }
    Package* createPackage(const QString& uuid) const override
    {
        return new Package(QStringLiteral(" RUVIDEVI_CLASS "), uuid, nullptr);
    }
};

#include "testduplicateclasstype.moc"
