// A class plug-in of agents the editor starts (the clock agent). Its file declares the tool
// interface id: the family comes from the class of its root object.
#include "OmbClass/ombclass.h"
#include "global/arbeloutils.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "testagentcontroller.h"

class TestAgentClassPlugin : public ArbeloSystemViewClassPluginAttachedToArbelo
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "arbelotest_agentclass.json")

public:
    TestAgentClassPlugin()
        : _class(QStringLiteral("test-agent-class"))
    {
        _class.setname(QStringLiteral("TestClock"));
        _configureClass(&_class);
        _defaultExecutablePath = ArbeloUtils::getArbeloInternalExePath(QStringLiteral("ombTime"));
        setname(QStringLiteral("Test clock"));
        settoolbarGroup(3);
    }
    Class* classObject() const override { return const_cast<OmbClass*>(&_class); }

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc, SystemViewClassInstance* instance) override
    {
        return new TestAgentController<>(doc, instance, _defaultExecutablePath);
    }

private:
    OmbClass _class;
};

#include "testagentclass.moc"
