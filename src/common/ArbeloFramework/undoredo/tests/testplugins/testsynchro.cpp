// A tool of the synchro family for the tests: one trigger input "sync_input_0" and a trigger
// output "synchronized" of its own; more inputs are added to it from outside (a legacy import).
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"

namespace {
class TestSynchroController : public SystemViewToolInstanceController
{
public:
    explicit TestSynchroController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        createInput(QStringLiteral("sync_input_0"), IOValueType::TRIGGER);
        createOutput(QStringLiteral("synchronized"), IOValueType::TRIGGER);
    }
};
} // namespace

class TestSynchroPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "arbelotest_synchro.json")

public:
    TestSynchroPlugin() { setname(QStringLiteral("Test synchro")); }
    QString uuid() const override { return ReservedAgentAndToolFamilies::SYNCHRO; }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new TestSynchroController(instance);
    }
};

#include "testsynchro.moc"
