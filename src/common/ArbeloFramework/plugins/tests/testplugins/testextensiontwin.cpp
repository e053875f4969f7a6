// A second test extension with its own uuid and the document section tag of the first one.
#include "plugins/abstractarbelomoduleplugin.h"

class TestExtensionTwinPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_extensiontwin.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    TestExtensionTwinPlugin() { setname(QStringLiteral("Test extension twin")); }
    QString uuid() const override { return QStringLiteral("test-extension-twin"); }
    QString jsonTag() const override { return QStringLiteral("testTag"); }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }
};

#include "testextensiontwin.moc"
