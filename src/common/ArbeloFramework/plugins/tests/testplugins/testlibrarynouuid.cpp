// A test library view without uuid.
#include "plugins/basearbelolibraryplugin.h"

class TestLibraryWithoutUuidPlugin : public ArbeloLibraryQMLPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQMLPlugin/1.0" FILE "arbelotest_librarynouuid.json")

public:
    TestLibraryWithoutUuidPlugin() { setname(QStringLiteral("Test library view without uuid")); }
    QString uuid() const override { return QString(); }
    bool canOpen(QObject*, const QVariantList&) const override { return false; }
    BaseArbeloLibraryController* createController(bool, bool) override { return nullptr; }
};

#include "testlibrarynouuid.moc"
