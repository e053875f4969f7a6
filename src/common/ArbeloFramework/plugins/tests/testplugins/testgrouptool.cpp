// A group tool kept out of the toolbar.
#include "document/system/systemviewbaseinstancecontroller.h"
#include "plugins/basearbelosystemviewplugin.h"

class TestGroupToolPlugin : public ArbeloSystemViewGroupToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewGroupToolPlugin/1.0" FILE "arbelotest_grouptool.json")

public:
    TestGroupToolPlugin()
    {
        setname(QStringLiteral("Test container"));
        setisInToolbar(false);
        setcanBeLocked(true);
    }
    QString uuid() const override { return QStringLiteral("test-group-tool"); }

protected:
    SystemViewGroupToolInstanceController* _createController(SystemViewGroupToolInstance* instance) override
    {
        return new SystemViewGroupToolInstanceController(instance);
    }
};

#include "testgrouptool.moc"
