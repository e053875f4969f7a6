// A test extension: uuid written with spaces and capitals, a document section tag.
#include "plugins/abstractarbelomoduleplugin.h"

class TestExtensionPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_extension.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    TestExtensionPlugin() { setname(QStringLiteral("Test extension")); }
    QString uuid() const override { return QStringLiteral(" Test-Extension "); }
    QString jsonTag() const override { return QStringLiteral("testTag"); }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }
};

#include "testextension.moc"
