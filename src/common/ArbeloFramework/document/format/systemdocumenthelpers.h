#pragma once

#include <QFlags>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "document/jsondocumenterror.h"
#include "global/arbeloenums.h"

class Class;
class DetailedType;
class IO;
class Package;
class PackageOrRequirement;
class Requirement;
class Script;
class ScriptPackage;
class Snippet;
class SystemDocument;
class SystemView;

// The sections of a library object that parseLibrary reads: a section is read when its own bit or
// ALL is set. Loading a document reads ALL; importing a system into a view the five section bits.
enum class LibraryParsingFlag {
    ALL = 1,
    CLASSES = 2,
    SNIPPETS = 4,
    SCRIPTS = 8,
    REQUIREMENTS = 16,
    DETAILED_TYPES = 32,
};
Q_DECLARE_FLAGS(LibraryParsingFlags, LibraryParsingFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(LibraryParsingFlags)

// What the library readers created. It owns nothing: the elements belong to the caller until it
// adds them to the library. A section reader fills only its own lists.
struct LibraryParsingResult {
    QList<Class*> classes;
    // Class packages, parents before their sub-packages.
    QList<Package*> packages;
    QList<Snippet*> snippets;
    QList<Script*> scripts;
    // Script packages, parents before their sub-packages.
    QList<ScriptPackage*> scriptPackages;
    QHash<QString, DetailedType*> detailedTypes;
    // Requirement packages and requirements in the order they go into their packages.
    QList<PackageOrRequirement*> requirements;
};


// A system view repaired for import: the repaired JSON (empty when the view was) and whether it
// holds agent instances.
struct SystemViewJsonFixResult {
    QJsonObject json;
    bool containsAgents = false;
};

// Readers and repairers of the system document JSON. Every reader takes an error list that may be
// null (then no path or message is built and the same objects are created) and the JSON path of
// what it reads; each problem becomes one JsonDocumentError starting with its path, the faulty
// element is skipped or corrected, and reading goes on.
namespace SystemDocumentHelpers {

// The library object of a document: the chosen sections are read and what they create is added to
// the document's library (detailed types, classes, scripts, requirements, snippets, in that order).
LibraryParsingResult parseLibrary(SystemDocument* document, const QJsonObject& library, LibraryParsingFlags flags,
                                  QList<JsonDocumentError>* errors, const QString& path);

// Section readers: the new elements, not yet added to the library.
QHash<QString, DetailedType*> parseLibraryDetailedTypes(SystemDocument* document, const QJsonArray& detailedTypes,
                                                        QList<JsonDocumentError>* errors, const QString& path);
LibraryParsingResult parseLibraryPackagesAndClasses(SystemDocument* document, const QJsonArray& array,
                                                    QList<JsonDocumentError>* errors, const QString& path);
LibraryParsingResult parseLibraryPackagesAndScripts(SystemDocument* document, const QJsonArray& entries,
                                                    QList<JsonDocumentError>* errors, const QString& path);
LibraryParsingResult parseLibraryPackagesAndRequirements(SystemDocument* document, const QJsonArray& array,
                                                         QList<JsonDocumentError>* errors, const QString& path);
QList<Snippet*> parseLibrarySnippets(SystemDocument* document, const QJsonArray& snippets,
                                     QList<JsonDocumentError>* errors, const QString& path);
// The snippets of a legacy platform document, whose uuid key is "identity".
QList<Snippet*> parseArbeloV3Snippets(SystemDocument* document, const QJsonArray& snippets,
                                      QList<JsonDocumentError>* errors, const QString& path);

// Repair of system JSON that comes from outside the open document, before it is read into it:
// clashing instance uuids and agent names, library uuids reused or redrawn, malformed elements
// dropped. Works on JSON only; the document and the target view are only queried.
QJsonObject fixSystemDocumentJson(SystemDocument* document, SystemView* systemView, const QJsonObject& json,
                                  QList<JsonDocumentError>* errors);
// One system view repaired the same way, its links as the object of the document form, or as the
// flat array of pasted and dropped content when linksAsArray is true.
SystemViewJsonFixResult fixSystemViewJson(SystemDocument* document, SystemView* systemView, const QJsonObject& json,
                                          QList<JsonDocumentError>* errors, const QString& path, bool linksAsArray = false);
// Whether a system view to import holds agent instances (at any depth).
SystemViewParentGroupFilter::Value parentGroupFilterForSystemViewJson(const QJsonObject& json);

} // namespace SystemDocumentHelpers

// The snippet reader of the library's and of the legacy platform's snippet arrays.
QList<Snippet*> s_systemdocumenthelpers_parseSnippets(SystemDocument* document, const QJsonArray& snippets,
                                                      bool legacyV3Keys, QList<JsonDocumentError>* errors,
                                                      const QString& path);
// The script and script-package reader of the library's "scripts" array.
LibraryParsingResult s_systemdocumenthelpers_parseScripts(SystemDocument* document, const QJsonArray& entries,
                                                          QList<JsonDocumentError>* errors, const QString& path);
// Binds the IOs of the built-in class type that name a detailed type by uuid to the library's
// detailed type of that uuid; an unknown uuid is reported with the label as path.
void s_systemdocumenthelpers_updateDetailedTypesRefsInIOs(SystemDocument* document, const QList<IO*>& ios,
                                                          QList<JsonDocumentError>* errors, const QString& label);

// Free names for many elements read in one pass: the same names as s_generateFreeName (the name when
// free, else "<base>_<n>" with the next free number after its own), found without trying again the
// numbers already met taken. The names taken may only grow between calls. scope separates tables
// (a package path, for instance).
class FreeNameHints
{
public:
    QString generate(const QString& name, const QString& scope, const std::function<bool(const QString&)>& isTaken);

private:
    QHash<QString, QHash<qint64, qint64>> _next;
};

// Free names among the elements read so far (tables keyed by fully qualified name, or by name for
// requirements): the cleaned name, with a number suffix added or increased while it is taken. The
// name, and its cleaned form, must not be empty. Readers pass hints to stay fast on many clashes.
QString s_systemdocumenthelpers_generateValidClassName(const QString& packagePath, const QString& name,
                                                       const QHash<QString, Class*>& classesByFullName,
                                                       FreeNameHints* hints = nullptr);
QString s_systemdocumenthelpers_generateValidScriptName(const QString& packagePath, const QString& name,
                                                        const QHash<QString, Script*>& scriptsByFullName,
                                                        FreeNameHints* hints = nullptr);
QString s_systemdocumenthelpers_generateValidRequirementName(const QString& name,
                                                             const QHash<QString, Requirement*>& requirementsByName,
                                                             FreeNameHints* hints = nullptr);
