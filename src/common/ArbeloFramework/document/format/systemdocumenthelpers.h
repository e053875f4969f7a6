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
class Host;
class SystemDocument;
class SystemView;
class SystemViewBaseInstance;
class SystemViewClassInstance;
class SystemViewLink;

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

// Where the link readers look agents up by name: in the whole view when view is set, else among
// the instances registered (an import's new instances; of two agents with one name the one
// registered last). Owns nothing.
struct ParseSystemViewLinksContext {
    SystemView* view = nullptr;
    QHash<QString, SystemViewClassInstance*> agentInstancesByName;

    // Registers an agent under its name and, for a group, its children in order, recursively.
    void _registerInstance(SystemViewBaseInstance* instance);
    SystemViewClassInstance* agentByName(const QString& name) const;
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
// dropped. With `repair`, the JSON's own faults are mended too instead of losing what they touch:
// an instance without a uuid gets a new one (reported) and mappings and splits follow the agents
// renamed. Works on JSON only; the document and the target view are only queried.
QJsonObject fixSystemDocumentJson(SystemDocument* document, SystemView* systemView, const QJsonObject& json,
                                  bool repair, QList<JsonDocumentError>* errors);
// One system view repaired the same way, its links as the object of the document form, or as the
// flat array of pasted and dropped content when linksAsArray is true.
SystemViewJsonFixResult fixSystemViewJson(SystemDocument* document, SystemView* systemView, const QJsonObject& json,
                                          QList<JsonDocumentError>* errors, const QString& path, bool linksAsArray = false);
// Copied or dropped content (its links as a flat array) repaired for pasting into the view.
SystemViewJsonFixResult fixSystemViewCopyPasteJson(SystemDocument* document, SystemView* systemView,
                                                   const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                   const QString& path);
// Whether a system view to import holds agent instances (at any depth).
SystemViewParentGroupFilter::Value parentGroupFilterForSystemViewJson(const QJsonObject& json);

// --- System views (systemdocumenthelpers_views.cpp) ---

// The views of a document's "systemViews" array, each read and added at the end of the document's
// list with a name made free in it (systemdocumentfile.cpp).
void parseSystemViews(SystemDocument* document, const QJsonArray& views, QList<JsonDocumentError>* errors,
                      const QString& path);

// A new view (not yet added to the document) read from its JSON: its name made free in the
// document, its instances, its links; the wished uuid is kept when free (empty: a new uuid).
SystemView* parseSystemView(SystemDocument* document, const QJsonObject& json, const QString& uuid,
                            QList<JsonDocumentError>* errors, const QString& path);
// Instances read into the view's root, registered; then the agent rules are checked. Returns the
// top-level instances created, in array order.
QList<SystemViewBaseInstance*> parseSystemViewInstances(SystemDocument* document, SystemView* view,
                                                        const QJsonArray& instances, QList<JsonDocumentError>* errors,
                                                        const QString& path);
// The links object of a view ("mappings", "splits", "others"): agents are found in the whole view.
void parseSystemViewLinks(SystemView* view, const QJsonObject& links, QList<JsonDocumentError>* errors,
                          const QString& path);
// The same for instances just added to the view: agents are found among them only; every link
// created is returned.
QList<SystemViewLink*> parseSystemViewLinks(const QList<SystemViewBaseInstance*>& instances, SystemView* view,
                                            const QJsonObject& links, QList<JsonDocumentError>* errors,
                                            const QString& path);

// Agent rules of a view: one agent instance per name (the first met, depth first, keeps the flag)
// and no agent inside an agent. The names of the instances unmarked are added to the set.
void checkSystemViewConsistency(SystemView* systemView, QSet<QString>* namesOfUnmarkedAgents);
void checkSystemViewInstanceConsistency(SystemView* systemView, SystemViewBaseInstance* instance,
                                        QSet<QString>* namesOfUnmarkedAgents);
// Tells an instance tree that its instances (and, with linksReady, its links) exist, and binds the
// records of agents seen on hosts to the document's hosts.
void systemViewInstanceParsingPostProcessing(SystemDocument* document, SystemViewBaseInstance* instance, bool linksReady);
// The same for a whole view read from JSON.
void systemViewParsingPostProcessing(SystemDocument* document, SystemView* view);

} // namespace SystemDocumentHelpers

// The steps of the view readers.
void s_systemdocumenthelpers_parseSystemViewContent(SystemDocument* document, SystemView* view, const QJsonObject& json,
                                                    QList<JsonDocumentError>* errors, const QString& path);
SystemViewBaseInstance* s_systemdocumenthelpers_parseSystemViewInstance(SystemDocument* document, SystemView* view,
                                                                        const QJsonObject& instance,
                                                                        QList<JsonDocumentError>* errors,
                                                                        const QString& path);
QList<SystemViewLink*> s_systemdocuementhelpers_parseSystemViewLinks(const ParseSystemViewLinksContext& context,
                                                                     bool collectLinks, SystemView* view,
                                                                     const QJsonObject& links,
                                                                     QList<JsonDocumentError>* errors, const QString& path);
SystemViewLink* s_systemdocumenthelpers_parseSystemViewMapping(const ParseSystemViewLinksContext& context,
                                                               SystemView* view, const QJsonObject& mapping,
                                                               QList<JsonDocumentError>* errors, const QString& path);
SystemViewLink* s_systemdocumenthelpers_parseSystemViewSplit(const ParseSystemViewLinksContext& context,
                                                             SystemView* view, const QJsonObject& split,
                                                             QList<JsonDocumentError>* errors, const QString& path);
void s_systemdocumenthelpers_systemviewinstance_recursivepostprocessing(SystemDocument* document,
                                                                        SystemViewBaseInstance* instance);
// The document's host of the editor's own machine when the instance has copies the editor starts
// itself, else null.
Host* s_systemdocumenthelpers_arbeloHost(SystemDocument* document, SystemViewClassInstance* instance);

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
