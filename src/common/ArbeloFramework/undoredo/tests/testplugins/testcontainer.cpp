// A group tool of the container's family, for the tests that import systems into views: a new
// container is 400 x 300.
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"

class TestContainerController : public SystemViewGroupToolInstanceController
{
    Q_OBJECT

public:
    explicit TestContainerController(SystemViewGroupToolInstance* instance)
        : SystemViewGroupToolInstanceController(instance)
    {
        // Set before any saved geometry is read.
        instance->setsize(400, 300);
    }
};

class TestContainerPlugin : public ArbeloSystemViewGroupToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewGroupToolPlugin/1.0" FILE "arbelotest_container.json")

public:
    TestContainerPlugin()
    {
        setname(QStringLiteral("Container"));
        setisInToolbar(false);
        setcanBeLocked(true);
    }
    QString uuid() const override { return ReservedAgentAndToolFamilies::CONTAINER; }

protected:
    SystemViewGroupToolInstanceController* _createController(SystemViewGroupToolInstance* instance) override
    {
        return new TestContainerController(instance);
    }
};

#include "testcontainer.moc"
