// A test class type.
#include "OmbClass/ombclass.h"
#include "plugins/arbeloclassplugin.h"

class TestClassTypePlugin : public ArbeloClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.ArbeloClassPluginInterface/1.0" FILE "arbelotest_classtype.json")
    Q_INTERFACES(ArbeloClassPluginInterface)

public:
    QString uuid() const override { return QStringLiteral("test_class_type"); }
    QString name() const override { return QStringLiteral("Test class type"); }
    QUrl getPackageViewItemUrl() const override { return {}; }
    QUrl getClassViewItemUrl() const override { return {}; }
    Class* createClass(const QString& uuid) const override { return new OmbClass(uuid); }
    Package* createPackage(const QString& uuid) const override
    {
        return new Package(QStringLiteral("test_class_type"), uuid, nullptr);
    }
};

#include "testclasstype.moc"
