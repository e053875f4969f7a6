// A test library view with a QML centre.
#include "plugins/basearbelolibraryplugin.h"

class TestLibraryPlugin : public ArbeloLibraryQMLPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQMLPlugin/1.0" FILE "arbelotest_library.json")

public:
    TestLibraryPlugin()
    {
        setname(QStringLiteral("Test library view"));
        setindexInList(2);
    }
    QString uuid() const override { return QStringLiteral("test-library"); }
    bool canOpen(QObject*, const QVariantList&) const override { return false; }
    BaseArbeloLibraryController* createController(bool, bool) override { return nullptr; }
};

#include "testlibrary.moc"
