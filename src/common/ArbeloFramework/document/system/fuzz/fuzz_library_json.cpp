// libFuzzer target of the library model's JSON readers: the first byte of the input chooses a
// reader, the rest is the JSON (or XML, for snippets) it reads with an error list. Each element is
// also written back and read again, which must give the same JSON.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "OmbClass/ombclass.h"
#include "document/system/agentdefinition.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/pluginmanager.h"

namespace {
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

QTemporaryDir* fuzzFolder()
{
    static QTemporaryDir folder;
    return &folder;
}

SystemDocument* fuzzDocument()
{
    static SystemDocument* document = [] {
        auto* created = new SystemDocument();
        SystemDocumentHandler::instance()->setdocument(created);
        return created;
    }();
    return document;
}

// An element read without a reported problem is written back, then read again into a fresh
// element: the JSON must not change (uuids aside: a fresh class draws its own).
template <typename Element, typename Make>
void roundTrip(const Element& first, const QList<JsonDocumentError>& errors, Make make)
{
    if (!errors.isEmpty())
        return;
    QJsonObject written = first.exportToJsonObject();
    std::unique_ptr<Element> second(make());
    second->initFromJsonObject(written, nullptr, QString());
    QJsonObject again = second->exportToJsonObject();
    written.remove(QStringLiteral("uuid"));
    again.remove(QStringLiteral("uuid"));
    if (again != written)
        std::abort();
}

void readJson(uint8_t selector, const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    Library* library = fuzzDocument()->library();
    const QString path = QStringLiteral("library.x[0]");
    switch (selector % 9) {
    case 0: {
        std::unique_ptr<Class> element(library->createClass(QStringLiteral("ruvidevi_class"), QString()));
        element->initFromJsonObject(json, &errors, path);
        if (element->name().isEmpty())
            std::abort();
        roundTrip(*element, errors, [library] { return library->createClass(QStringLiteral("ruvidevi_class"), QString()); });
        break;
    }
    case 1: {
        Package element(QStringLiteral("ruvidevi_class"), QString(), nullptr);
        element.initFromJsonObject(json, &errors, path);
        roundTrip(element, errors, [] { return new Package(QStringLiteral("ruvidevi_class"), QString(), nullptr); });
        break;
    }
    case 2: {
        std::unique_ptr<Class> element(library->createClassFromRuvideviDefinition(json, false));
        AgentDefinition definition;
        definition.loadFrom(json);
        break;
    }
    case 3: {
        OmbClassService service(QStringLiteral("s"));
        service.loadArgumentsFromJson(json.value(QStringLiteral("arguments")).toArray(), &errors, path);
        service.loadRepliesFromJson(json.value(QStringLiteral("replies")).toArray(), &errors, path);
        OmbClass owner(QStringLiteral("c"));
        owner.loadServiceFromJson(json, -1, &errors, path);
        break;
    }
    case 4: {
        std::unique_ptr<DetailedType> type(DetailedType::fromJson(json, &errors, path));
        if (type) {
            std::unique_ptr<DetailedType> again(DetailedType::fromJson(type->exportToJson(), nullptr, QString()));
            if (!again || again->exportToJson() != type->exportToJson())
                std::abort();
        }
        break;
    }
    case 5: {
        std::unique_ptr<Snippet> snippet(Snippet::fromJson(json, false, QString(), &errors, path));
        break;
    }
    case 6: {
        Script script(QStringLiteral("s"), QString(), QString(), nullptr);
        script.initFromJsonObject(json, &errors, path);
        ScriptPackage package(QString(), QString(), nullptr);
        package.initFromJsonObject(json, &errors, path);
        roundTrip(package, errors, [] { return new ScriptPackage(QString(), QString(), nullptr); });
        break;
    }
    case 7: {
        Requirement requirement(QStringLiteral("ruvidevi_requirement"), QString(), nullptr);
        requirement.initFromJsonObject(json, &errors, path);
        roundTrip(requirement, errors, [] { return new Requirement(QStringLiteral("ruvidevi_requirement"), QString(), nullptr); });
        break;
    }
    default: {
        OmbClass ombClass(QStringLiteral("c"));
        ombClass.initFromRuvideviDefinition(json, true, &errors, path);
        // Detailed types the definition brought into the library go again.
        for (DetailedType* type : library->detailedTypesList())
            library->removeDetailedType(type->uuid());
        break;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&quietMessages);
    new QGuiApplication(*argc, *argv);
    // The built-in class, requirement and tool types, as the editor loads them.
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    fuzzDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] == 'x') {
        const QString path = fuzzFolder()->filePath(QStringLiteral("snippet.xml"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(content);
            file.close();
            QStringList errors;
            std::unique_ptr<Snippet> snippet(Snippet::fromXml(path, &errors, false, QString()));
        }
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(content);
        if (document.isObject())
            readJson(data[0], document.object());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
