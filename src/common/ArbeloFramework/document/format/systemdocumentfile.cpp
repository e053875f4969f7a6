/*
 * Turns an open system document into JSON and back, and reads and writes that JSON as a file
 * within fixed limits. Loading runs from readFile through parseBounded to fromJson, which fills a
 * new document in the order library, extensions, views; saving runs from toJson to writeFile.
 * Problems inside the JSON are collected as errors while the import goes on, whereas an unreadable
 * file, invalid JSON or a root that is not an object yields no document. Both directions apply the
 * same size and container limits, so a file that was written can be read again. The handler's
 * entry points at the end only forward to these functions. Reading has side effects outside the
 * new document: the handler's library is switched and extension plug-ins replace their data.
 */
#include "document/format/systemdocumentfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QtDebug>
#include <algorithm>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"
#include "utils/ZkUtils.h"

using namespace JsonMessages;

const QString SystemDocumentFile::FILE_EXTENSION = QStringLiteral("ombsystem");

namespace {
// Bound as references, not copied: a copy taken during static initialisation could read a string
// that another source file has not constructed yet.
const QString& JSON_KEY_EXTENSIONS = SystemDocument::JSON_KEY_EXTENSIONS;
const QString& JSON_KEY_LIBRARY = SystemDocument::JSON_KEY_LIBRARY;
const QString& JSON_KEY_SYSTEMVIEWS = SystemDocument::JSON_KEY_SYSTEMVIEWS;
const QString JSON_KEY_VIEW_NAME = QStringLiteral("name");
const QString& DEFAULT_VIEW_NAME = SystemDocument::OTHERVIEWS_DEFAULTNAME;

// The number of objects and arrays in JSON text, strings skipped; stops counting past the limit.
qint64 s_countContainers(const QByteArray& text, qint64 limit)
{
    // Works on the raw bytes, before any parsing, so it also runs on invalid JSON. The text
    // {"a":[1,"[x"]} gives 2, because the bracket inside the string is skipped. The loop ends once
    // count reaches limit + 1, so callers must test for "greater than limit" and not take the
    // result as the full number.
    qint64 count = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size() && count <= limit; ++i) {
        const char c = text.at(i);
        if (inString) {
            // An escape consumes the next byte too, so \" does not end the string, while in "a\\"
            // the two backslashes go together and the last quote does end it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++count;
        }
    }
    return count;
}

JsonDocumentError tooLargeError(const QString& filePath)
{
    return JsonDocumentError(QStringLiteral("%1 is larger than %2 bytes and is not read")
                                 .arg(filePath)
                                 .arg(SystemDocumentFile::MAX_FILE_SIZE));
}

// Puts shallow packages first by counting the separators in the qualified name: a package with one
// separator comes before its child with two. A reader going through the entries in order thus
// meets a parent before what it holds. The list is taken by value, so sorting leaves the library's
// own list alone. Packages of equal depth have no guaranteed order, since std::sort is not stable.
template <typename T>
QList<T*> s_sortedByDepth(QList<T*> list)
{
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) {
        return a->fullyQualifiedName().count(PackageOrElement::SUB_PACKAGE_SEPARATOR)
               < b->fullyQualifiedName().count(PackageOrElement::SUB_PACKAGE_SEPARATOR);
    });
    return list;
}

// Builds the library object section by section. Sections with nothing to save mostly leave their
// key out, which keeps an untouched library down to an empty object.
QJsonObject s_exportLibrary(Library* library)
{
    QJsonObject json;
    if (!library->detailedTypesList().isEmpty()) {
        QJsonArray detailedTypes;
        for (DetailedType* detailedType : library->detailedTypesList()) {
            // A detailed type that nothing uses is not written, so it is gone after a save and
            // reload. If none is used, the key still appears, with an empty array.
            if (library->isDetailedTypeUsed(detailedType))
                detailedTypes.append(detailedType->exportToJson());
        }
        json.insert(Library::JSON_KEY_DETAILED_TYPES, detailedTypes);
    }
    Q_ASSERT(library->rootPackage() && library->rootScriptPackage() && library->requirementRootPackage());
    if (library->rootPackage() && !library->rootPackage()->isEmpty()) {
        QJsonArray classes;
        for (Package* package : s_sortedByDepth(library->packagesList())) {
            // Packages share one array with the classes and go in ahead of them. The root package
            // is implied, and immutable entries are not part of what the user saves.
            if (package != library->rootPackage() && !package->immutable() && package->needsToBeSaved())
                classes.append(package->exportToJsonObject());
        }
        for (Class* systemClass : library->classesList()) {
            if (!systemClass->immutable())
                classes.append(systemClass->exportToJsonObject());
        }
        // A package tree holding only immutable content is not empty, yet gives no entries; the
        // key is then left out.
        if (!classes.isEmpty())
            json.insert(Library::JSON_KEY_CLASSES, classes);
    }
    if (!library->userSnippetsList().isEmpty()) {
        QJsonArray snippets;
        for (Snippet* snippet : library->userSnippetsList())
            snippets.append(snippet->exportToJson(true));
        json.insert(Library::JSON_KEY_SNIPPETS, snippets);
    }
    if (library->rootScriptPackage() && !library->rootScriptPackage()->isEmpty()) {
        QJsonArray scripts;
        // A package that holds something is implied by the paths of what it holds, but its
        // description (and its uuid) only its own entry keeps.
        for (ScriptPackage* package : s_sortedByDepth(library->scriptPackagesList())) {
            // An empty package is implied by no path, so without its own entry it would vanish on
            // reload.
            if (package != library->rootScriptPackage() && (package->isEmpty() || !package->description().isEmpty()))
                scripts.append(package->exportToJsonObject());
        }
        for (Script* script : library->scriptsList())
            scripts.append(script->exportToJsonObject());
        if (!scripts.isEmpty())
            json.insert(Library::JSON_KEY_SCRIPTS, scripts);
    }
    if (library->requirementRootPackage() && !library->requirementRootPackage()->isEmpty()) {
        const QJsonArray requirements = library->requirementRootPackage()->exportChilrenToJsonArray();
        if (!requirements.isEmpty())
            json.insert(Library::JSON_KEY_REQUIREMENTS, requirements);
    }
    return json;
}

// Reads one view, making sure its name is unique among names, and adds it to the document. A null
// errors means the same repairs are made silently, and the paths used only for messages are not
// built.
SystemView* s_parseSystemView(SystemDocument* document, const QJsonObject& json, QList<JsonDocumentError>* errors,
                              const QString& path, QSet<QString>& names, FreeNameHints& hints)
{
    const QString namePath = errors ? JsonPath::key(path, JSON_KEY_VIEW_NAME) : QString();
    QString cleanedName;
    if (json.contains(JSON_KEY_VIEW_NAME)) {
        const QJsonValue value = json.value(JSON_KEY_VIEW_NAME);
        if (value.isString()) {
            cleanedName = ArbeloUtils::cleanSystemViewName(value.toString());
            if (errors && cleanedName != value.toString())
                JsonPath::report(errors, QString::fromLatin1(FORBIDDEN_CHARACTERS)
                                             .arg(namePath, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), cleanedName));
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(namePath));
        }
    }
    // A missing name, one that is not a string and one that cleaning leaves empty all end up here
    // as an empty cleanedName and fall back to the default name.
    const QString name = hints.generate(cleanedName.isEmpty() ? DEFAULT_VIEW_NAME : cleanedName, QString(),
                                        [&names](const QString& candidate) { return names.contains(candidate); });
    // Recorded at once, so that the next view of the same array sees this name as taken.
    names.insert(name);
    // True when the name was already taken or when there was none. If two views are called "Main",
    // the second is renamed and reported at its name path; a view without a usable name is
    // reported at its own path. A name that is a number therefore gives two errors: wrong type,
    // then no name.
    if (errors && name != cleanedName) {
        if (!cleanedName.isEmpty())
            JsonPath::report(errors, QStringLiteral("%1 Document already contains a system view named '%2'. View is renamed '%3'")
                                         .arg(namePath, cleanedName, name));
        else
            JsonPath::report(errors, QStringLiteral("%1 does not have a name. New name is %2").arg(path, name));
    }
    SystemView* view = document->createSystemView(QString(), cleanedName, name);
    // The content is read before the view joins the document, so the document does not list a
    // half-filled view.
    s_systemdocumenthelpers_parseSystemViewContent(document, view, json, errors, path);
    document->addSystemView(view, -1);
    return view;
}

} // namespace

// Adds the views of a JSON array to a document that may already have some: their names are
// collected first, so an incoming view gives way to an existing one. An element that is not an
// object is skipped with an error, and the error paths keep the positions of the source array.
void SystemDocumentHelpers::parseSystemViews(SystemDocument* document, const QJsonArray& views,
                                             QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(document);
    QSet<QString> names;
    for (SystemView* view : document->systemViews())
        names.insert(view->name());
    FreeNameHints hints;
    for (qsizetype i = 0; i < views.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(path, i) : QString();
        if (!views.at(i).isObject()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(elementPath));
            continue;
        }
        s_parseSystemView(document, views.at(i).toObject(), errors, elementPath, names, hints);
    }
}

QJsonDocument SystemDocumentFile::toJson(SystemDocument* document)
{
    Q_ASSERT(document);
    // Q_ASSERT vanishes in release builds, so a null document is handled here too and gives a null
    // QJsonDocument.
    if (!document)
        return {};
    QJsonObject root;
    root.insert(JSON_KEY_LIBRARY, s_exportLibrary(document->library()));
    // Each extension plug-in that has something to save, under its tag (a later plug-in with the
    // same tag replaces an earlier one).
    QJsonObject extensions;
    for (AbstractArbeloModulePlugin* plugin : PluginManager::instance()->extensionPluginList()) {
        // A null plug-in gets an empty tag and is skipped along with those that have no tag.
        const QString tag = plugin ? plugin->jsonTag() : QString();
        if (tag.isEmpty())
            continue;
        const QJsonObject data = plugin->exportToJson();
        if (!data.isEmpty())
            extensions.insert(tag, data);
    }
    // Written even when empty, unlike the sections of the library; fromJson accepts an empty
    // object as well as a missing key.
    root.insert(JSON_KEY_EXTENSIONS, extensions);
    QJsonArray views;
    for (SystemView* view : document->systemViews())
        views.append(view->exportToJsonObject());
    root.insert(JSON_KEY_SYSTEMVIEWS, views);
    return QJsonDocument(root);
}

// Returns a new document that the caller owns, or null when the root is not an object. Errors in
// the list do not mean failure: a section of the wrong type is reported and skipped, and a missing
// one is accepted silently. The handler's library still points into the new document after the
// return, so a caller that drops the document has to set it again. With a bad root the handler is
// left as it was.
SystemDocument* SystemDocumentFile::fromJson(const QJsonDocument& json, QList<JsonDocumentError>& errors,
                                             const QString& currentSystemViewName)
{
    if (!json.isObject()) {
        errors.append(JsonDocumentError(QCoreApplication::translate("SystemDocumentHandler",
                                                                    "Root value of JSON structure must be an object")));
        return nullptr;
    }
    const QJsonObject root = json.object();
    auto* document = new SystemDocument();
    // Library lookups made while reading resolve in the new document.
    SystemDocumentHandler::instance()->_setlibrary(document->library());

    if (root.contains(JSON_KEY_LIBRARY)) {
        const QJsonValue value = root.value(JSON_KEY_LIBRARY);
        if (value.isObject())
            SystemDocumentHelpers::parseLibrary(document, value.toObject(), LibraryParsingFlag::ALL, &errors, JSON_KEY_LIBRARY);
        else
            errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(JSON_KEY_LIBRARY)));
    }
    if (root.contains(JSON_KEY_EXTENSIONS)) {
        const QJsonValue value = root.value(JSON_KEY_EXTENSIONS);
        if (value.isObject()) {
            // Extension plug-ins read their data before the views exist; what they hold of the
            // open document is let go first, as this one replaces it.
            const QJsonObject extensions = value.toObject();
            if (!extensions.isEmpty())
                SystemDocumentHandler::instance()->announceCurrentDocumentCleared();
            // QJsonObject keeps its keys sorted, so plug-ins load in tag order, not in the order
            // of the file. A value that is not an object reaches the plug-in as an empty object.
            for (const QString& tag : extensions.keys()) {
                if (AbstractArbeloModulePlugin* plugin = PluginManager::instance()->getExtensionPluginFromJsonTag(tag))
                    plugin->loadFromJson(extensions.value(tag).toObject(), errors);
                else
                    errors.append(JsonDocumentError(QStringLiteral("%1.%2 extension tag does not correspond to any known extension. It will not be loaded.")
                                                        .arg(JSON_KEY_EXTENSIONS, tag)));
            }
        } else {
            errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(JSON_KEY_EXTENSIONS)));
        }
    }
    if (root.contains(JSON_KEY_SYSTEMVIEWS)) {
        const QJsonValue value = root.value(JSON_KEY_SYSTEMVIEWS);
        if (value.isArray())
            SystemDocumentHelpers::parseSystemViews(document, value.toArray(), &errors, JSON_KEY_SYSTEMVIEWS);
        else
            errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_ARRAY).arg(JSON_KEY_SYSTEMVIEWS)));
    }

    const QList<SystemView*> views = document->systemViews();
    // Covers a missing key, a value that is not an array, an empty array and one without any
    // object, so the document leaves here with a view in each case.
    if (views.isEmpty()) {
        document->createAndAddFirstSystemView();
    } else {
        // The first view is the fallback when no name was asked for or none matches. The
        // comparison uses the names the views have now, after cleaning and renaming, which can
        // differ from those in the file.
        SystemView* current = views.first();
        if (!currentSystemViewName.isEmpty()) {
            for (SystemView* view : views) {
                if (view->name() == currentSystemViewName) {
                    current = view;
                    break;
                }
            }
        }
        document->setcurrentSystemView(current);
    }
    return document;
}

// Every failure appends one error and returns a null document, which is what load tests for.
QJsonDocument SystemDocumentFile::readFile(const QString& filePath, QList<JsonDocumentError>& errors)
{
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile()) {
        errors.append(JsonDocumentError(QStringLiteral("%1 is not a file").arg(filePath)));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append(JsonDocumentError(QStringLiteral("%1 can not be read: %2").arg(filePath, file.errorString())));
        return {};
    }
    bool tooLarge = false;
    // Content over the limit is dropped whole, as parsing a cut-off text would only report
    // misleading syntax errors.
    const QByteArray content = ZkUtils::readBounded(file, MAX_FILE_SIZE, &tooLarge);
    if (tooLarge) {
        errors.append(tooLargeError(filePath));
        return {};
    }
    return parseBounded(content, filePath, errors);
}

// Checks from cheapest to dearest: size, a linear scan, then the parse. The size is tested again
// because content need not come from readFile; exactly MAX_FILE_SIZE bytes still pass.
QJsonDocument SystemDocumentFile::parseBounded(const QByteArray& content, const QString& filePath,
                                               QList<JsonDocumentError>& errors)
{
    if (content.size() > MAX_FILE_SIZE) {
        errors.append(tooLargeError(filePath));
        return {};
    }
    // Counted before parsing because size alone does not bound the memory needed: in a list of
    // empty arrays, three bytes of text, "[],", already make one container.
    if (s_countContainers(content, MAX_JSON_CONTAINERS) > MAX_JSON_CONTAINERS) {
        errors.append(JsonDocumentError(QStringLiteral("%1 holds more than %2 objects and arrays and is not read")
                                            .arg(filePath)
                                            .arg(MAX_JSON_CONTAINERS)));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        errors.append(JsonDocumentError(QStringLiteral("%1 is not valid JSON (offset %2): %3")
                                            .arg(filePath)
                                            .arg(parseError.offset)
                                            .arg(parseError.errorString())));
        return {};
    }
    return json;
}

SystemDocument* SystemDocumentFile::load(const QString& filePath, QList<JsonDocumentError>& errors,
                                         const QString& currentSystemViewName)
{
    const QJsonDocument json = readFile(filePath, errors);
    // A valid but empty object is not null and goes on to fromJson; a root array also passes here
    // and is refused there.
    if (json.isNull())
        return nullptr;
    SystemDocument* document = fromJson(json, errors, currentSystemViewName);
    // The path is set only once there is a document, so a failed load leaves no trace of it.
    if (document)
        document->setsystemFilePath(filePath);
    return document;
}

// Returns true only when the new content has replaced the target. On false the reason goes to
// error, which may be null.
bool SystemDocumentFile::writeFile(const QJsonDocument& json, const QString& filePath, QString* error)
{
    // What readFile would refuse is not written: the save fails and the file there stays.
    const QByteArray content = json.toJson(QJsonDocument::Indented);
    // The limits are measured on the indented text, the very bytes that would be written, so
    // indentation counts. A compact file just under the size limit can load and still be refused
    // here when saved.
    QString refused;
    if (content.size() > MAX_FILE_SIZE)
        refused = QStringLiteral("the system would take %1 bytes, more than the %2 a system file may hold")
                      .arg(content.size())
                      .arg(MAX_FILE_SIZE);
    else if (s_countContainers(content, MAX_JSON_CONTAINERS) > MAX_JSON_CONTAINERS)
        refused = QStringLiteral("the system would hold more than the %1 objects and arrays a system file may hold")
                      .arg(MAX_JSON_CONTAINERS);
    if (!refused.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not written: %2, and could not be opened again").arg(filePath, refused);
        return false;
    }
    QSaveFile file(filePath);
    // Unbuffered: a write that fails (disk full, file size limit) fails here and is seen by
    // commit(). Through a buffer it would fail in the flush that commit() makes on closing, which
    // commit() does not check, and a truncated file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("%1 can not be written: %2").arg(filePath, file.errorString());
        return false;
    }
    // A short write counts as a failure just like -1. The message is fetched before
    // cancelWriting(), while it still describes the write.
    if (file.write(content) != content.size()) {
        if (error)
            *error = QStringLiteral("%1 can not be written: %2").arg(filePath, file.errorString());
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    // commit() syncs the temporary file to disk and renames it over the target.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        // Reached with an error already set, when commit() is not called and the QSaveFile
        // destructor discards the temporary file, or after commit() itself failed.
        if (error)
            *error = QStringLiteral("%1 can not be written: %2").arg(filePath, file.errorString());
        return false;
    }
    return true;
}

// The whole JSON is built in memory before the file is touched. Unlike load, this does not set the
// document's file path.
bool SystemDocumentFile::save(SystemDocument* document, const QString& filePath, QString* error)
{
    return writeFile(toJson(document), filePath, error);
}

// --- The handler's entry points ------------------------------------------------------------------

QJsonDocument SystemDocumentHandler::toJsonDocument() const
{
    Q_ASSERT(_document);
    return SystemDocumentFile::toJson(_document);
}

// The document is handed to the caller and not made the handler's current one here, although
// fromJson has already switched the handler's library to it.
SystemDocument* SystemDocumentHandler::loadDocumentFromSystemJson(const QJsonDocument& json,
                                                                  QList<JsonDocumentError>& errors,
                                                                  const QString& currentSystemViewName)
{
    return SystemDocumentFile::fromJson(json, errors, currentSystemViewName);
}
