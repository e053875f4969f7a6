// A test extension whose uuid is only blanks, without a document section.
#include "plugins/abstractarbelomoduleplugin.h"

class TestExtensionWithoutUuidPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_extensionnouuid.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    TestExtensionWithoutUuidPlugin() { setname(QStringLiteral("Test extension without uuid")); }
    QString uuid() const override { return QStringLiteral("  "); }
    QString jsonTag() const override { return QString(); }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }
};

#include "testextensionnouuid.moc"
