// arbelo_check: loads a ".ombsystem" document, prints every problem found while reading it and a
// summary of what it holds, and optionally saves it again (as the editor would write it).
// A legacy platform document (a file named ".ombplatform") is imported into a new document the
// way the editor imports it, and then reported and saved the same way.
//
//   arbelo_check [--save <file>] [--force] <file.ombsystem | file.ombplatform>
//
// Exit status: 0 when the document was read without problems (and saved when asked), 1 when it
// was read with problems, 2 when it could not be read or saved, 64 for a wrong command line.
// The document is only read: nothing it names (scripts, agents, command lines) is started.
//
// The plug-ins are those the editor loads: the built-in ones, then the plug-in files of the
// editor's plug-in folder ("PlugIns/ruvidevi" beside this program, which is installed beside the
// editor), under the editor's rules; `--plugins <folder>` searches another folder too. Their
// classes, tools and extension sections are then known, as in the editor.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

#include <memory>

#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "plugins/pluginmanager.h"

namespace {

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

qsizetype countInstances(const SystemViewBaseInstance* instance)
{
    qsizetype count = 0;
    if (const auto* group = qobject_cast<const SystemViewBaseGroupInstance*>(instance)) {
        for (const SystemViewBaseInstance* child : group->instances())
            count += 1 + countInstances(child);
    }
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    ArbeloUtils::prepareAllocatorForLargeDocuments();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("arbelo_check"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads a system document, prints its problems and a summary, "
                                                    "and can save it again."));
    parser.addHelpOption();
    const QCommandLineOption saveOption(QStringLiteral("save"), QStringLiteral("Write the document to <file>."),
                                        QStringLiteral("file"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Save over the document read even when it had problems "
                                                        "(what could not be read is then lost)."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Show the framework's log."));
    const QCommandLineOption pluginsOption(QStringLiteral("plugins"),
                                           QStringLiteral("Also load the plug-ins of <folder> (the editor's plug-in "
                                                          "folder is always searched)."),
                                           QStringLiteral("folder"));
    parser.addOptions({saveOption, forceOption, verboseOption, pluginsOption});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The .ombsystem document to read, or a legacy .ombplatform document "
                                                "to import."));
    if (!parser.parse(application.arguments())) {
        err << parser.errorText() << Qt::endl;
        return 64;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "One document file is needed" << Qt::endl << parser.helpText();
        return 64;
    }
    for (const QString& folder : parser.values(pluginsOption)) {
        if (!QFileInfo(folder).isDir()) {
            err << "No plug-in folder " << folder << Qt::endl;
            return 64;
        }
    }
    if (!parser.isSet(verboseOption))
        qInstallMessageHandler(&quietMessages);

    PluginManager* plugins = PluginManager::instance();
    for (const QString& folder : parser.values(pluginsOption))
        plugins->addPluginPath(QFileInfo(folder).absoluteFilePath());
    plugins->initPlugins();
    plugins->loadPlugins();
    // Unloaded while the application object exists, whatever the exit, after the document.
    const std::unique_ptr<PluginManager, void (*)(PluginManager*)> unload(plugins, [](PluginManager* manager) {
        manager->unloadPlugins();
    });

    const QString filePath = parser.positionalArguments().first();
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> document;
    if (QFileInfo(filePath).suffix().compare(QStringLiteral("ombplatform"), Qt::CaseInsensitive) == 0) {
        // The legacy import reads the JSON itself; the file goes through the same size and node
        // limits as a system document.
        const QJsonDocument json = SystemDocumentFile::readFile(filePath, errors);
        if (!json.isNull())
            document.reset(SystemDocumentHandler::instance()->loadDocumentFromArbeloV3PlatformJson(json, errors));
    } else {
        document.reset(SystemDocumentFile::load(filePath, errors));
    }
    for (const JsonDocumentError& error : errors)
        out << "error: " << error.message() << Qt::endl;
    if (!document)
        return 2;
    SystemDocumentHandler::instance()->setdocument(document.get());

    Library* library = document->library();
    qsizetype pluginClasses = 0;
    for (BaseArbeloSystemViewPlugin* plugin : plugins->systemViewPluginList())
        pluginClasses += qobject_cast<ArbeloSystemViewClassPlugin*>(plugin) != nullptr;
    qsizetype instances = 0;
    qsizetype links = 0;
    for (SystemView* view : document->systemViews()) {
        instances += countInstances(view->rootInstance());
        links += view->links().size();
    }
    out << "errors: " << errors.size() << Qt::endl
        << "packages: " << library->packagesList().size() << Qt::endl
        << "classes: " << library->classesList().size() << Qt::endl
        << "tools: " << plugins->systemViewPluginList().size() - pluginClasses << Qt::endl
        << "extensions: " << plugins->extensionPluginList().size() << Qt::endl
        << "detailed types: " << library->detailedTypesList().size() << Qt::endl
        << "snippets: " << library->userSnippetsList().size() << Qt::endl
        << "scripts: " << library->scriptsList().size() << Qt::endl
        << "requirements: " << library->requirementsList().size() << Qt::endl
        << "views: " << document->systemViews().size() << Qt::endl
        << "instances: " << instances << Qt::endl
        << "links: " << links << Qt::endl;

    int status = errors.isEmpty() ? 0 : 1;
    if (parser.isSet(saveOption)) {
        const QString target = parser.value(saveOption);
        if (!errors.isEmpty() && !parser.isSet(forceOption)
            && QFileInfo(target).canonicalFilePath() == QFileInfo(filePath).canonicalFilePath()) {
            err << "Not saved: the document was read with problems and saving over it would lose what could not be "
                   "read (--force saves anyway)"
                << Qt::endl;
            status = 2;
        } else {
            QString error;
            if (SystemDocumentFile::save(document.get(), target, &error)) {
                out << "saved: " << target << Qt::endl;
            } else {
                err << error << Qt::endl;
                status = 2;
            }
        }
    }
    SystemDocumentHandler::instance()->setdocument(nullptr);
    return status;
}
