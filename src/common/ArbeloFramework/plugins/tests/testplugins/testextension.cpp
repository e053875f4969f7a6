// A test extension: uuid written with spaces and capitals, a document section tag. It notes what it
// is told of documents in `documentLog`: "load <section's value>", "ready <document>" and
// "cleared <document>" (the name of the open document at that moment; "-" without one).
#include <QStringList>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/abstractarbelomoduleplugin.h"

class TestExtensionPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_extension.json")
    Q_INTERFACES(ArbeloModulePluginInterface)
    Q_PROPERTY(QStringList documentLog MEMBER _documentLog)

public:
    TestExtensionPlugin() { setname(QStringLiteral("Test extension")); }
    QString uuid() const override { return QStringLiteral(" Test-Extension "); }
    QString jsonTag() const override { return QStringLiteral("testTag"); }
    void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>&) override
    {
        _documentLog << QStringLiteral("load ") + json.value(QStringLiteral("value")).toString();
    }
    void onSystemDocumentReady() override { _documentLog << QStringLiteral("ready ") + openDocument(); }
    void onSystemDocumentCleared() override { _documentLog << QStringLiteral("cleared ") + openDocument(); }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }

private:
    static QString openDocument()
    {
        SystemDocument* document = SystemDocumentHandler::instance()->document();
        return document ? document->name() : QStringLiteral("-");
    }
    QStringList _documentLog;
};

#include "testextension.moc"
