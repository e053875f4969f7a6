// A test requirement type.
#include "document/system/requirement.h"
#include "plugins/arbeloclassplugin.h"

class TestRequirementTypePlugin : public ArbeloRequirementPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.ArbeloRequirementPluginInterface/1.0" FILE "arbelotest_requirementtype.json")
    Q_INTERFACES(ArbeloRequirementPluginInterface)

public:
    QString uuid() const override { return QStringLiteral("test_requirement"); }
    QString name() const override { return QStringLiteral("Test requirement type"); }
    Requirement* createRequirement(const QString& uuid) const override
    {
        return new Requirement(this->uuid(), uuid, nullptr);
    }
    RequirementPackage* createPackage(const QString& uuid) const override
    {
        return new RequirementPackage(this->uuid(), uuid, nullptr);
    }
};

#include "testrequirementtype.moc"
