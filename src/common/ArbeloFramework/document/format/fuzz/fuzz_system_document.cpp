// libFuzzer target of the document reader: the input is a ".ombsystem" file. It is read into a new
// document, which is written and read again; its library is then also imported into an open
// document the way a system import reads it (the section bits, against a library that already
// holds elements). The same input is also imported as a legacy platform document. Nothing may
// crash, hang or assert.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "document/format/systemdocumentfile.h"
#include "document/format/systemdocumenthelpers.h"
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
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&quietMessages);
    new QGuiApplication(*argc, *argv);
    // The built-in class, requirement and tool types, as the editor loads them.
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    // Through the file reader, with its size and node limits.
    const QString path = fuzzFolder()->filePath(QStringLiteral("input.ombsystem"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(content);
    }
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(path, errors));
    if (document) {
        SystemDocumentHandler::instance()->setdocument(document.get());
        const QJsonDocument written = SystemDocumentFile::toJson(document.get());
        errors.clear();
        std::unique_ptr<SystemDocument> again(SystemDocumentFile::fromJson(written, errors, QString()));
        // The import of the same library into the open document: everything clashes with itself.
        const QJsonObject library = written.object().value(QStringLiteral("library")).toObject();
        SystemDocumentHelpers::parseLibrary(document.get(), library, LibraryParsingFlags(62), &errors, QStringLiteral("library"));
        SystemDocumentHelpers::parseLibrary(document.get(), library, LibraryParsingFlags(62), nullptr, QString());
        SystemDocumentHandler::instance()->setdocument(nullptr);
    }
    // The same JSON as a legacy platform document.
    errors.clear();
    const QJsonDocument json = SystemDocumentFile::readFile(path, errors);
    if (!json.isNull()) {
        std::unique_ptr<SystemDocument> legacy(SystemDocumentHandler::instance()->loadDocumentFromArbeloV3PlatformJson(json, errors));
        SystemDocumentHandler::instance()->_setlibrary(nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
