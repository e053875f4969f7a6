// A plug-in whose library cannot be loaded: it needs a variable that no library defines.
#include "plugins/abstractarbelomoduleplugin.h"

extern int arbelo_test_symbol_that_no_library_defines;

class TestBrokenPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_broken.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    QString uuid() const override { return QString::number(arbelo_test_symbol_that_no_library_defines); }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }
};

#include "testbroken.moc"
