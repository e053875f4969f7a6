// A tool of the snippet family for the tests: it runs the snippet whose uuid its data holds, and
// has one input or output per `Omb.createInput("name", IOValueType.KIND)` (createOutput) line of
// the snippet's code, rebuilt whenever that code changes. IOs that keep their name and kind stay.
// It keeps a value per IO in its data, and a code change forgets (outside the history) those of
// the IOs that go.
#include <QPointer>
#include <QRegularExpression>

#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"

class TestSnippetToolController : public SystemViewToolInstanceController
{
    Q_OBJECT

public:
    using SystemViewToolInstanceController::SystemViewToolInstanceController;

    void updateFromData(const QJsonObject& data, bool) override
    {
        SystemDocument* document = SystemDocumentHandler::instance()->document();
        Snippet* snippet =
            document ? document->library()->getSnippet(data.value(Snippet::DATA_KEY_SNIPPET).toString()) : nullptr;
        if (snippet != _snippet) {
            if (_snippet)
                disconnect(_snippet, nullptr, this, nullptr);
            _snippet = snippet;
            if (_snippet)
                connect(_snippet, &Snippet::codeChanged, this, [this] { _rebuildIOs(true); });
        }
        _rebuildIOs(false);
    }

private:
    // Data given from outside are kept as they are; a code change forgets the values of the IOs
    // that go.
    void _rebuildIOs(bool codeChanged)
    {
        static const QRegularExpression declaration(
            QStringLiteral("Omb\\.create(Input|Output)\\(\\s*\"([^\"]+)\"\\s*,\\s*IOValueType\\.(\\w+)"));
        QList<std::tuple<IOType::Value, QString, IOValueType::Value>> wanted;
        if (_snippet) {
            for (auto it = declaration.globalMatch(_snippet->code()); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                wanted.append({match.captured(1) == QStringLiteral("Input") ? IOType::INPUT : IOType::OUTPUT,
                               match.captured(2), IOValueType::enumFromString(match.captured(3))});
            }
        }
        auto isWanted = [&](SystemViewIO* io) {
            return wanted.contains(std::tuple(io->type(), io->name(), io->valueType()));
        };
        for (SystemViewIO* io : inputs() + outputs()) {
            if (!isWanted(io))
                deleteIO(io);
        }
        QStringList names;
        for (const auto& [type, name, valueType] : wanted) {
            if (!getIO(type, name, false))
                createIO(type, name, valueType, -1);
            names.append(name);
        }
        SystemViewToolInstance* tool = instance();
        if (!codeChanged || !tool)
            return;
        QJsonObject values = tool->data().value(QStringLiteral("values")).toObject();
        bool forgotten = false;
        for (const QString& key : values.keys()) {
            if (!names.contains(key)) {
                values.remove(key);
                forgotten = true;
            }
        }
        if (forgotten) {
            QJsonObject data = tool->data();
            data.insert(QStringLiteral("values"), values);
            tool->setdata(data, false);
        }
    }

    QPointer<Snippet> _snippet;
};

class TestSnippetToolPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "arbelotest_snippettool.json")

public:
    TestSnippetToolPlugin()
    {
        setname(QStringLiteral("Snippet"));
        setisInToolbar(false);
    }
    QString uuid() const override { return ReservedAgentAndToolFamilies::SNIPPET; }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new TestSnippetToolController(instance);
    }
};

#include "testsnippettool.moc"
