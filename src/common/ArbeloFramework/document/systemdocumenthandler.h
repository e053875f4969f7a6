#pragma once

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointF>
#include <QVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QUrl>
#include <QString>
#include <utility>

#include "base/ZkEnumListModel.h"
#include "document/jsondocumenterror.h"
#include "document/systemdocumenthandler_import.h"
#include "global/arbeloenums.h"
#include "global/ioenums.h"
#include "document/system/systemviewlink.h"

// Complete types for the meta-types of the request signals.
#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"

class Class;
class QUndoCommand;
class IO;
class QJSEngine;
class QQmlEngine;
class Library;
class PackageOrRequirement;
class Requirement;
class RequirementPackage;
class SystemView;
class Package;
class PackageOrClass;
class Reply;
class Script;
class ScriptPackage;
class Service;
class ServiceArgument;
class SystemDocument;
class SystemViewBaseGroupInstance;
class SystemViewClassInstance;
class SystemViewIO;
class Snippet;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewLink;
class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;
class BaseArbeloSystemViewPlugin;
class SystemViewBaseIO;
class SystemViewClassInstance;
class SystemViewIO;
class SystemViewToolInstance;
class SystemViewThemePalette;

// Reasons why a class, a package, a script or a script package cannot be deleted.
enum class CanDeleteClassFlag {
    ClassIsImmutable = 2,
    ClassInstanceHasRunningAgents = 4,
    ClassInstanceContainsRunningAgents = 8,
};
Q_DECLARE_FLAGS(CanDeleteClassFlags, CanDeleteClassFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteClassFlags)

enum class CanDeletePackageFlag {
    PackageIsRoot = 2,
    PackageHasImmutableClass = 4,
    PackageClassInstanceHasRunningAgents = 8,
    PackageClassInstanceContainsRunningAgents = 16,
};
Q_DECLARE_FLAGS(CanDeletePackageFlags, CanDeletePackageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeletePackageFlags)

enum class CanDeleteScriptFlag {
    SCRIPT_IS_RUNNING = 2,
    SCRIPT_IS_LINKED_TO_REQUIREMENT = 4,
};
Q_DECLARE_FLAGS(CanDeleteScriptFlags, CanDeleteScriptFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteScriptFlags)

enum class CanDeleteScriptPackageFlag {
    PACKAGE_IS_ROOT = 2,
    PACKAGE_HAS_RUNNING_SCRIPT = 4,
    PACKAGE_HAS_SCRIPT_LINKED_TO_REQUIREMENT = 8,
};
Q_DECLARE_FLAGS(CanDeleteScriptPackageFlags, CanDeleteScriptPackageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteScriptPackageFlags)

enum class CanDeleteRequirementPackageFlag {
    PACKAGE_IS_ROOT = 2,
};
Q_DECLARE_FLAGS(CanDeleteRequirementPackageFlags, CanDeleteRequirementPackageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteRequirementPackageFlags)

// The process-wide handler of the open document: the one place that performs edits (through undo
// commands), keeps the count of unsaved changes and answers whether elements may be deleted.
// This holds the document's life cycle, the change counting and the library edits (classes and
// packages, requirements, scripts); loading and saving, the network side and the edits of system
// views join it with their own modules.
class SystemDocumentHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SystemDocument* document READ document NOTIFY documentChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    Q_PROPERTY(bool hasNonUndoableChanges READ hasNonUndoableChanges NOTIFY hasNonUndoableChangesChanged)
    Q_PROPERTY(AbstractZkEnumListModel* defaultColorPalette READ defaultColorPalette CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* allColors READ allColors CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* allIcons READ allIcons CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* inputTypes READ inputTypes CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* outputTypes READ outputTypes CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* attributeTypes READ attributeTypes CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* serviceArgumentTypes READ serviceArgumentTypes CONSTANT)

public:
    explicit SystemDocumentHandler(QObject* parent = nullptr);
    ~SystemDocumentHandler() override;

    static SystemDocumentHandler* instance();
    static SystemDocumentHandler* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    AbstractZkEnumListModel* defaultColorPalette() { return &_defaultColorPalette; }
    AbstractZkEnumListModel* allColors() { return &_allColors; }
    AbstractZkEnumListModel* allIcons() { return &_allIcons; }
    AbstractZkEnumListModel* inputTypes() { return &_inputTypes; }
    AbstractZkEnumListModel* outputTypes() { return &_outputTypes; }
    AbstractZkEnumListModel* attributeTypes() { return &_attributeTypes; }
    AbstractZkEnumListModel* serviceArgumentTypes() { return &_serviceArgumentTypes; }

    // --- The document ---
    // A new document named "new_system" with its first view "Main view", not yet set.
    SystemDocument* createEmptySystemDocument();
    // The open document and its library; both null while none is open. setdocument neither deletes
    // nor takes the previous document: callers clear it first.
    SystemDocument* document() const { return _document; }
    void setdocument(SystemDocument* document);
    // Closes and deletes the open document, and forgets every change.
    void clearCurrentDocument();
    // Tells every extension plug-in (onSystemDocumentCleared) that the open document is about to be
    // replaced or removed, once per document: the document readers do it before the plug-ins read
    // their sections of the next document (which replace what they hold), and replacing the open
    // document does it when nothing did before. Nothing without an open document.
    void announceCurrentDocumentCleared();
    void setDocumentName(const QString& name);
    Library* library() const { return _library; }
    void _setlibrary(Library* library);
    void _restoreLibrary();
    // The open document as ".ombsystem" JSON, and a new document (the caller's) read from such
    // JSON, or null when its root is not an object (document/format/systemdocumentfile.cpp).
    QJsonDocument toJsonDocument() const;
    SystemDocument* loadDocumentFromSystemJson(const QJsonDocument& json, QList<JsonDocumentError>& errors,
                                               const QString& currentSystemViewName);
    // A new document (the caller's) imported from a legacy platform document, or null when its
    // root is not an object (document/format/platformimport.cpp).
    SystemDocument* loadDocumentFromArbeloV3PlatformJson(const QJsonDocument& json, QList<JsonDocumentError>& errors);
    SystemView* currentSystemView() const;
    QString currentSystemViewName() const;
    // The current view as a PDF file (".pdf" added to a path without it) or an SVG file, drawn and
    // written on the calling thread, the GUI thread; false for an empty path or a failed write.
    bool exportCurrentSystemViewAsPDF(const QString& filePath, SystemViewThemePalette* palette) const;
    bool exportCurrentSystemViewAsSVG(const QString& filePath, SystemViewThemePalette* palette) const;

    // --- Changes ---
    // hasChanges is true while undoable changes are counted, non-undoable ones exist, or the undo
    // stack can no longer reach the state last saved (an edit pushed after undoing past it).
    bool hasChanges() const { return _hasChanges; }
    bool hasNonUndoableChanges() const { return _hasNonUndoableChanges; }
    void sethasNonUndoableChanges(bool value);
    qint64 changesCount() const { return _changesCount; }
    void increaseChangesCount();
    void decreaseChangesCount();
    // After a save: no change is left, and the undo stack's present state is the saved one.
    void resetChangesCount();

    // The creation index of the next system-view instance (the first after a reset is 1). Clearing
    // the document or creating an empty one resets the counter.
    quint64 getNewSystemViewInstanceIndex() { return ++_instanceCreationCounter; }
    void _resetSystemViewInstanceIndex() { _instanceCreationCounter = 0; }

    // --- Deletion checks (reasons are added to classFlags and packageFlags, assigned to the others) ---
    bool canDeleteClass(Class* systemClass, CanDeleteClassFlags* flags = nullptr) const;
    bool canDeletePackage(Package* package, CanDeletePackageFlags* flags = nullptr) const;
    bool canDeleteScript(Script* script, CanDeleteScriptFlags* flags = nullptr) const;
    bool canDeleteScriptPackage(ScriptPackage* package, CanDeleteScriptPackageFlags* flags = nullptr) const;
    bool canDeleteRequirementPackage(RequirementPackage* package, CanDeleteRequirementPackageFlags* flags = nullptr) const;

    // --- Packages and classes (an empty type is the built-in class type) ---
    Package* createPackage(const QString& type, const QString& name, const QString& parentPath,
                           SystemDocumentColor::Value color, SystemDocumentIcon::Value icon, bool withinMacro = false);
    Package* createPackage(const QString& type, const QString& fullyQualifiedName, SystemDocumentColor::Value color,
                           SystemDocumentIcon::Value icon, bool withinMacro = false);
    // Pushes the creation of every missing package of the path; true when it opened a macro.
    bool _createItermediaryPackages(const QString& path, const QString& type, bool mayOpenMacro);
    Class* createClass(const QString& type, const QString& name, const QString& packagePath,
                       SystemDocumentColor::Value color, SystemDocumentIcon::Value icon, bool withinMacro = false);
    Class* createClass(const QString& type, const QString& fullyQualifiedName, SystemDocumentColor::Value color,
                       SystemDocumentIcon::Value icon, bool withinMacro = false);
    Class* createClassWithRuvideviDefinition(const QJsonObject& definition, QStringList* errors = nullptr);
    void deletePackage(Package* package);
    void deleteClass(Class* systemClass);
    void _deleteClass(Class* systemClass, bool withinMacro);
    Package* copyPackageInto(Package* source, Package* destination, const QString& name, bool withinMacro = false);
    Class* copyClassInto(Class* source, Package* destination, const QString& name);
    Package* duplicatePackage(Package* package, const QString& name);
    Class* duplicateClass(Class* systemClass, const QString& name);
    void movePackageToPackage(Package* package, const QString& path);
    void moveClassToPackage(Class* systemClass, const QString& path);
    void updatePackageName(Package* package, const QString& name);
    void updateClassName(Class* systemClass, const QString& name);
    void updatePackageOrClassColor(PackageOrClass* packageOrClass, SystemDocumentColor::Value color);
    void updatePackageOrClassIcon(PackageOrClass* packageOrClass, SystemDocumentIcon::Value icon);
    void updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version);
    void updatePackageOrClassDescription(PackageOrClass* packageOrClass, const QString& description);

    // --- What a class holds; IO and service edits also bring every instance of the class into step ---
    void createIO(Class* systemClass, IOType::Value type, const QString& name, IOValueType::Value valueType,
                  qint64 index);
    void createIOFromJson(Class* systemClass, IOType::Value type, const QJsonObject& json);
    void duplicateIO(Class* systemClass, IO* io, const QString& name);
    void moveIO(Class* systemClass, IO* io, qint64 from, qint64 to);
    void updateIOName(Class* systemClass, IO* io, const QString& name);
    void updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType);
    void deleteIO(Class* systemClass, IO* io, bool macroAlreadyOpen);
    void createService(Class* systemClass, const QString& name, qint64 index);
    void createServiceFromJson(Class* systemClass, const QJsonObject& json);
    void duplicateService(Class* systemClass, Service* service, const QString& name);
    void moveService(Class* systemClass, qint64 from, qint64 to);
    void updateServiceName(Class* systemClass, Service* service, const QString& name);
    void deleteService(Class* systemClass, Service* service);
    void createReply(Class* systemClass, Service* service, const QString& name, qint64 index);
    void createReplyFromJson(Class* systemClass, Service* service, const QJsonObject& json);
    void duplicateReply(Class* systemClass, Service* service, Reply* reply, const QString& name);
    void moveReply(Class* systemClass, Service* service, qint64 from, qint64 to);
    void updateReplyName(Class* systemClass, Service* service, Reply* reply, const QString& name);
    void deleteReply(Class* systemClass, Service* service, Reply* reply);
    void createServiceArgument(Class* systemClass, Service* service, const QString& name,
                               IOValueType::Value valueType, qint64 index);
    void createServiceArgumentFromJson(Class* systemClass, Service* service, const QJsonObject& json);
    void duplicateServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument, const QString& name);
    void moveServiceArgument(Class* systemClass, Service* service, qint64 from, qint64 to);
    void updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument, const QString& name);
    void updateServiceArgumentValueType(Class* systemClass, Service* service, ServiceArgument* argument,
                                        IOValueType::Value valueType);
    void deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument);
    void createReplyArgument(Class* systemClass, Service* service, Reply* reply, const QString& name,
                             IOValueType::Value valueType, qint64 index);
    void createReplyArgumentFromJson(Class* systemClass, Service* service, Reply* reply, const QJsonObject& json);
    void duplicateReplyArgument(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                const QString& name);
    void moveReplyArgument(Class* systemClass, Service* service, Reply* reply, qint64 from, qint64 to);
    void updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                 const QString& name);
    void updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                      IOValueType::Value valueType);
    void deleteReplyArgument(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument);

    // --- Requirements (an empty type is the built-in requirement type) ---
    Requirement* createRequirement(const QString& type, const QString& name, const QString& packagePath);
    RequirementPackage* createRequirementPackage(const QString& type, const QString& name, const QString& parentPath);
    bool _createItermediaryRequirementPackages(const QString& path, const QString& type);
    void deleteRequirement(Requirement* requirement);
    void _deleteRequirement(Requirement* requirement, bool alreadyInMacro);
    void deleteRequirementPackage(RequirementPackage* package);
    Requirement* copyRequirementInto(Requirement* requirement, RequirementPackage* destination, const QString& name);
    Requirement* duplicateRequirement(Requirement* requirement, const QString& name);
    RequirementPackage* copyRequirementPackageInto(RequirementPackage* source, RequirementPackage* destination,
                                                   const QString& name, bool isInnerCopy = false);
    RequirementPackage* duplicateRequirementPackage(RequirementPackage* package, const QString& name);
    void movePackageOrRequirementToPackage(PackageOrRequirement* item, const QString& packagePath, qint64 index);
    void updatePackageOrRequirementName(PackageOrRequirement* item, const QString& name);
    void updatePackageOrRequirementDescription(PackageOrRequirement* item, const QString& description);
    void addDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom);
    void removeDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom);
    void addScriptInRequirement(Requirement* requirement, Script* script);
    void removeScriptInRequirement(Requirement* requirement, Script* script);

    // --- Scripts ---
    // Missing packages of a path are created first, each by its own command, in the same undo step.
    bool _createIntermediaryScriptPackages(const QString& path);
    QString createScriptPackage(const QString& name, const QString& parentPath);
    QString createScriptPackage(const QString& fullyQualifiedName);
    QString createEmptyScript(const QString& name, const QString& packagePath);
    Script* copyScriptInto(Script* script, ScriptPackage* destination, const QString& name);
    Script* duplicateScript(Script* script, const QString& name);
    ScriptPackage* copyScriptPackageInto(ScriptPackage* source, ScriptPackage* destination, const QString& name);
    ScriptPackage* duplicateScriptPackage(ScriptPackage* package, const QString& name);
    void moveScriptPackageToScriptPackage(ScriptPackage* package, const QString& packagePath);
    void moveScriptToScriptPackage(Script* script, const QString& packagePath);
    void updateScriptPackageName(ScriptPackage* package, const QString& name);
    void updateScriptPackageDescription(ScriptPackage* package, const QString& description);
    void updateScriptName(Script* script, const QString& name);
    void updateScriptCode(Script* script, const QString& code);
    // Script runs: the report of a finished run (its uuid, or empty when nothing was created), and
    // text appended to a report. Neither is undoable.
    QString createScriptReport(Script* script, const QDateTime& dateTime, const QString& report);
    void addDataToScriptReport(const QString& uuid, const QString& data);

    // --- Instances of system views: creation, agent flag, properties
    // (systemdocumenthandler_undoredo_systemview_instances*.cpp) ---
    // Makes the instance an agent or stops it being one. An agent has no agent ancestor or
    // descendant and a name no other agent of its view has: toggling untoggles the agents of its
    // family and renames it when needed, all in one undo step.
    void updateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent);
    std::pair<bool, SystemViewClassInstance*> instanceWithSameNameIsAlreadyAgent(SystemViewBaseInstance* instance) const;
    std::pair<bool, QList<SystemViewClassInstance*>> ancestorOrDescendantsIsAlreadyAgent(
        SystemViewBaseInstance* instance) const;
    // The creations return the uuid of the new instance (empty when nothing was created).
    QString createInstanceFromClass(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                    const QPointF& positionInParent, bool centerInstance, Class* classObject,
                                    SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                    const QString& name, bool isAgent, const QRectF& freeSpaceArea = QRectF(),
                                    const QRectF& keepInsideArea = QRectF());
    QString createInstanceFromClassUuid(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                        const QPointF& positionInParent, bool centerInstance, const QString& classUuid);
    QString createClassAndInstance(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                   const QPointF& positionInParent, bool centerInstance, const QString& classTypeUuid,
                                   const QString& classFullyQualifiedName, SystemDocumentColor::Value color,
                                   SystemDocumentIcon::Value icon, const QString& name, bool isAgent,
                                   const QRectF& freeSpaceArea = QRectF(), const QRectF& keepInsideArea = QRectF());
    // Instances made by system-view plug-ins (an empty uuid when the tool or plug-in is unknown).
    QString createInstanceFromToolUuid(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                       const QPointF& positionInParent, bool centerInstance, const QString& toolUuid,
                                       const QJsonObject& data);
    QString createInstanceFromPlugin(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                     const QPointF& positionInParent, bool centerInstance,
                                     BaseArbeloSystemViewPlugin* plugin, bool usePluginData, const QJsonObject& data,
                                     const QRectF& freeSpaceArea = QRectF(), const QRectF& keepInsideArea = QRectF());
    QString createInstanceFromPlugin(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                     const QPointF& positionInParent, Qt::AlignmentFlag horizontalAlignment,
                                     Qt::AlignmentFlag verticalAlignment, BaseArbeloSystemViewPlugin* plugin,
                                     bool usePluginData, const QJsonObject& data);
    QString createInstanceFromPluginWithUrls(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                             const QPointF& positionInParent, Qt::AlignmentFlag horizontalAlignment,
                                             Qt::AlignmentFlag verticalAlignment, BaseArbeloSystemViewPlugin* plugin,
                                             bool usePluginData, const QList<QUrl>& urls);
    void updateInstanceName(SystemViewBaseInstance* instance, const QString& name);
    void updateInstanceLocked(SystemViewBaseInstance* instance, bool locked);
    // The first z of an instance (never set before) is no undo step.
    void updateInstanceZ(SystemViewBaseInstance* instance, double z);
    void updateInstanceColor(SystemViewBaseInstance* instance, SystemDocumentColor::Value color);
    void updateInstanceIcon(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon);
    void updateInstanceComment(SystemViewBaseInstance* instance, const QString& comment);
    void updateInstanceSimulationDuration(SystemViewBaseInstance* instance, int duration);
    void addAgentIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name,
                    IOValueType::Value valueType, qint64 index);
    void updateAgentIOName(SystemViewClassInstance* instance, SystemViewIO* agentIO, const QString& name);
    void updateAgentIOType(SystemViewClassInstance* instance, SystemViewIO* agentIO, IOValueType::Value valueType);
    // Removes the agent IO with its links, in one undo step.
    void removeAgentIO(SystemViewClassInstance* instance, SystemViewIO* agentIO);
    // A host record left without agents goes with its last agent, in one undo step.
    void deleteEncounteredAgentInfo(SystemViewClassInstance* instance, EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                    EncounteredAgentInfo* encounteredAgentInfo);
    // givenIsNewValue: the values given are to be applied; false: the instances already show their
    // new values (after a drag, a resize or a fit) and those given are the former ones.
    void updateInstanceGeometry(SystemViewBaseInstance* instance, const QRectF& geometry, bool givenIsNewValue);
    void updateMultipleInstancesGeometry(const QList<std::pair<SystemViewBaseInstance*, QRectF>>& geometries,
                                         bool givenIsNewValue);
    void updateInstanceGeometryAndContentScale(SystemViewBaseInstance* instance, const QRectF& geometry,
                                               double contentScale, bool givenIsNewValue);
    void updateMultipleInstancesGeometryAndContentScale(
        const QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>& values, bool givenIsNewValue);
    void updateInstanceGeometryAndZ(SystemViewBaseInstance* instance, const QRectF& geometry, double z,
                                    bool givenIsNewValue);
    void updateMultipleInstancesGeometryAndZ(
        const QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>& values, bool givenIsNewValue);
    void updateInstanceIsExpanded(SystemViewBaseInstance* instance, bool isExpanded);
    void updateInstanceData(SystemViewBaseInstance* instance, const QJsonObject& data);
    // Renames an IO of a tool together with the tool data that describes it.
    void renameToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewBaseIO* io, const QString& name,
                                        const QJsonObject& newData);

    // --- Links, instance deletion and views (systemdocumenthandler_links.cpp, _views.cpp) ---
    // The link's ends are ordered source first; older links of a wildcard IO whose far end has the
    // same value type go first, in the same undo step.
    void createLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1, SystemViewBaseInstance* instance2,
                    SystemViewBaseIO* io2);
    void deleteLink(SystemViewLink* link);
    void deleteLinks(const QList<SystemViewLink*>& links);
    void deleteLinksAndInstances(const QList<SystemViewLink*>& links, const QList<SystemViewBaseInstance*>& instances);
    void deleteInstance(SystemViewBaseInstance* instance);
    void deleteInstances(const QList<SystemViewBaseInstance*>& instances, bool withinMacro);
    // Removes an IO of a tool with its links, in one undo step; newData is the tool's data without
    // the IO, index the IO's place among the tool's IOs of its kind (where undo puts it back).
    void deleteToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewIO* io, const QJsonObject& newData,
                                        qint64 index);
    // Removes one link of a view through undo commands (no macro of its own); a tool at either
    // end whose data changed with it gets its data back on undo.
    void _deleteLink(SystemViewLink* link);
    // Removes an instance, its descendants and every link touching them.
    void _deleteInstance(SystemViewBaseInstance* instance, bool withinMacro);
    // Replaces a class instance used as a group by a container holding its children; the links of
    // the children are made again, those of the class instance itself go.
    void convertInstanceIntoContainer(SystemViewBaseInstance* instance);
    // Moves an instance (with its content) out of its group into another group of its view, its top
    // left corner at the position of that group's content, at the z there: one undo step, in which
    // the links of the instance and its content are made again (through their new groups).
    void moveInstanceIntoGroup(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* group,
                               const QPointF& position, double z);
    // Deletes the links of the instance and its content, pushes the command, then makes the links
    // again between the ends still there; instanceGoes: the extensions also let the instance go.
    void _pushWithLinksMadeAgain(SystemView* view, SystemViewBaseInstance* instance, QUndoCommand* command,
                                 bool instanceGoes);
    QString createSystemView();
    void deleteSystemView(SystemView* systemView);
    void selectSystemView(SystemView* systemView);
    QString duplicateSystemView(SystemView* systemView);
    void updateSystemViewName(SystemView* systemView, const QString& name);

    // --- Snippets (systemdocumenthandler_snippets.cpp) ---
    bool isSnippetUsed(Snippet* snippet) const;
    QString createEmptySnippet(const QString& name);
    QString duplicateSnippet(Snippet* snippet);
    QString importSnippetFromXml(const QString& filePath, QList<QString>* errors);
    void deleteSnippet(Snippet* snippet);
    void updateSnippetName(Snippet* snippet, const QString& name);
    void updateSnippetCode(Snippet* snippet, const QString& code);

    // --- Importing into a view: a system, dropped library items, pasted content
    // (systemdocumenthandler_import.cpp) ---
    // A system JSON becomes one container in the group (null: the view's root) of the current view,
    // at the position, with its library when asked; one undo step when undoable, else a change
    // without undo step. False when no container was created; the JSON's problems go to errors.
    // The JSON is repaired against the document first; `repair` also mends its own faults (see
    // SystemDocumentHelpers::fixSystemDocumentJson). The editor's own imports pass false.
    bool createInstanceWithContentOfSystemJson(const QJsonDocument& json, bool repair, const QString& name,
                                               SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                               bool importLibrary, bool undoable, bool makeVisible,
                                               QList<JsonDocumentError>* errors);
    SystemViewParentGroupFilter::Value parentGroupFilterForSystemJson(const QJsonDocument& json) const;
    CreateInstancesFromDragNDropInfo getCreateInstancesFromDragNDropInfo(const QJsonArray& payload) const;
    // One instance per dropped class or tool, in one undo step.
    CreatedInstancesArea createInstancesFromDragNDrop(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                      const QPointF& position, const QJsonArray& payload);
    // Pasted instances ("children") and their links ("links", a flat array), repaired against the
    // view first, in one undo step.
    CreatedInstancesArea createLinksAndInstancesFromJson(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                         const QPointF& position, const QJsonObject& subTree);
    CreatedInstancesArea _createdInstancesArea(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                               const QStringList& uuids) const;
    // Ends the undo macro of a drop or a paste: a step that created nothing is dropped, so it leaves
    // no empty undo step (nor throws the redo history away).
    CreatedInstancesArea _endCreationMacro(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                           const QStringList& created) const;

    // --- Reactions to the network (systemdocumenthandler_network.cpp) ---
    // Changes made here bypass the undo stack and mark the document as changed; every definition
    // taken in empties the undo history.
    ElectionResult::Value electionResult() const { return _electionResult; }
    // The editor is leader when nobody else answered the election or it won it.
    bool isLeader() const;
    void createOrUpdateAgentInstanceWithOmbDefinition(const QString& peerUuid, const QString& agentName,
                                                      const QString& agentUuid, const QJsonObject& definition);
    QList<RunningAgentInfo*> getAllRunningAgentInfo() const;
    QList<SystemViewClassInstance*> getAllSystemViewClassInstance() const;
    void updateAgentInstanceMappingsAndSplitsWithOmbMappings(const QString& agentUuid, const QJsonArray& mappings,
                                                             const QJsonArray& splits);
    void _updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::Value type, const QString& agentUuid,
                                                            const QJsonArray& array);
    void _imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::Value type, SystemViewClassInstance* instance,
                                                     RunningAgentInfo* info);
    void _removeSystemOnlyMappingsOrSplits(SystemViewLinkType::Value type, SystemViewClassInstance* instance,
                                           RunningAgentInfo* info);
    void _createMissingMappingsOrSplitsFromRunningAgent(SystemViewLinkType::Value type, RunningAgentInfo* info);
    // Whether a running agent of that class was started by this editor on its own machine.
    bool _isAttachedToArbelo(Peer* peer, Class* agentClass) const;

    void setelectionResult(ElectionResult::Value value);
    void stopRunningAgentInfo(const QString& agentUuid);
    void stopAllRunningAgentInfo();
    // Another editor's user deleted the link into the input of the running agent of that uuid:
    // obeyed when this editor won the election.
    void deleteMappingFromExternalArbelo(const QString& fromAgentUUID, const QString& fromInputName,
                                         const QString& toAgentName, const QString& toOutputName);
    void deleteSplitFromExternalArbelo(const QString& fromAgentUUID, const QString& fromInputName,
                                       const QString& toAgentName, const QString& toOutputName);
    void splitWorkEmitted(const QString& message);

public Q_SLOTS:
    void peerEntered(const QString& ipAddress, const QString& hostname, const QString& uuid,
                     const QString& tcpEndpoint, const QString& commandLine, const QString& protocol,
                     const QString& libraryVersion, const QString& logPort);
    void peerExited(const QString& uuid);
    void setLauncherForHost(const QString& ipAddress, const QString& hostname, const QString& uuid);
    // Wishes of the user, sent to the running agents (their state changes when they report it).
    void updateAgentIsMutedFlag(RunningAgentInfo* agentInstance, bool isMuted);
    void updateOutputIsMutedFlag(RunningAgentInfo* agent, IO* output, bool mute);
    void updateAgentInstanceIsFrozenFlag(RunningAgentInfo* agentInstance, bool isFrozen);
    void saveAgentInstanceDefinitionOnHost(RunningAgentInfo* agentInstance);
    void saveAgentInstanceMappingOnHost(RunningAgentInfo* agentInstance);
    void updateAgentInstanceLogInFileFlag(RunningAgentInfo* agentInstance, bool logInFile);
    void updateAgentInstanceLogInStreamFlag(RunningAgentInfo* agentInstance, bool logInStream);
    // What running agents report of themselves.
    void updateAgentInstanceDefinitionFilePath(const QString& agentUuid, const QString& path);
    void updateAgentInstanceMappingFilePath(const QString& agentUuid, const QString& path);
    void updateAgentInstanceState(const QString& agentUuid, const QString& state);
    void updateAgentInstanceIsMuted(const QString& agentUuid, bool isMuted);
    void updateAgentInstanceIsFrozen(const QString& agentUuid, bool isFrozen);
    void updateAgentInstanceLogFilePath(const QString& agentUuid, const QString& path);
    void updateAgentInstanceLogInFile(const QString& agentUuid, bool logInFile);
    void updateAgentInstanceLogInStream(const QString& agentUuid, bool logInStream);
    void updateAgentInstanceOutputIsMuted(const QString& agentUuid, const QString& outputName, bool isMuted);
    // Orders of another editor.
    void muteAgentFromExternalArbelo(const QString& fromAgentUUID, bool mute);
    void muteAgentOutputFromExternalArbelo(const QString& fromAgentUUID, const QString& outputName, bool mute);

Q_SIGNALS:
    void documentChanged();
    void hasChangesChanged();
    void hasNonUndoableChangesChanged();
    void electionResultChanged();
    void currentSystemViewChanged();
    void currentSystemViewNameChanged();
    // The network side (systemdocumenthandler_network.cpp): outputs of running agents and their types.
    void newSystemAgentOutput(QString classInstanceUuid, QString agentName, QString outputName,
                              IOValueType::Value outputType);
    void updateSystemAgentOutputType(QString classInstanceUuid, QString agentName, QString outputName,
                                     IOValueType::Value outputType);
    // The open document's requests to the running agents, carried unchanged to the network bridge.
    void mappingRequest(RunningAgentInfo* fromAgent, QString fromInput, QString toAgentName, QString toOutput, bool map);
    void splitRequest(RunningAgentInfo* fromAgent, QString fromInput, QString toAgentName, QString toOutput, bool map);
    void sendIoValueToSystemAgentRequest(RunningAgentInfo* agentFrom, SystemViewIO* io,
                                         IOValueType::Value sourceValueType, QVariant value);
    void stopAgentRequested(RunningAgentInfo* agentInfo);
    void startAgentRequested(EncounteredAgentInfo* agentInfo);
    void serviceEmitted(QString agentName, QString message);
    void serviceEmittedWithArgs(QString agentUUID, QString replyName, QString token, QList<QByteArray> args);
    void saveAgentInstanceDefinitionOnHostRequest(RunningAgentInfo* agentInstance);
    void saveAgentInstanceMappingOnHostRequest(RunningAgentInfo* agentInstance);
    void updateAgentInstanceIsMutedRequest(RunningAgentInfo* agentInstance, bool isMuted);
    void updateAgentInstanceIsFrozenRequest(RunningAgentInfo* agentInstance, bool isFrozen);
    void updateAgentInstanceOutputIsMutedRequest(RunningAgentInfo* agentInstance, IO* ouput, bool isMuted);
    void updateAgentInstanceLogInFileRequest(RunningAgentInfo* agentInstance, bool logInFile);
    void updateAgentInstanceLogInStreamRequest(RunningAgentInfo* agentInstance, bool logInStream);
    // Asks for the document to be saved; the editor application connects it to its save action.
    void requestFileSave();

private Q_SLOTS:
    void _ondocumentDestroyed(QObject*);
    // The property pattern's hooks of the three value properties: nothing to forget.
    void _onhasChangesDestroyed(QObject*) {}
    void _onhasNonUndoableChangesDestroyed(QObject*) {}
    void _onelectionResultDestroyed(QObject*) {}
    void _onLibraryDestroyed();
    void _updateHostsWithArbeloNetInfoIfNecessary();
    void _updateHasChanges();
    void _arbeloConnectionChanged(bool value);
    void _onUndoStackChanged();

private:
    // Tells every extension plug-in (onSystemDocumentReady) that the open document is set.
    void _announceDocumentReady();

    ZkEnumListModel<SystemDocumentColor> _defaultColorPalette;
    ZkEnumListModel<SystemDocumentColor> _allColors;
    ZkEnumListModel<SystemDocumentIcon> _allIcons;
    ZkEnumListModel<IOValueType> _inputTypes;
    ZkEnumListModel<IOValueType> _outputTypes;
    ZkEnumListModel<IOValueType> _attributeTypes;
    ZkEnumListModel<IOValueType> _serviceArgumentTypes;
    bool _hasChanges = false;
    bool _hasNonUndoableChanges = false;
    // The undo stack dropped the state that was saved (or that the document was opened in).
    bool _savedStateUnreachable = false;
    qint64 _changesCount = 0;
    quint64 _instanceCreationCounter = 0;
    SystemDocument* _document = nullptr;
    // The open document whose clearing the extension plug-ins have been told of.
    QPointer<SystemDocument> _clearingAnnouncedFor;
    bool _destroying = false;
    Library* _library = nullptr;
    ElectionResult::Value _electionResult = ElectionResult::NONE;
    QHash<SystemViewClassInstance*, QMetaObject::Connection> _outputValueTypeConnections;
};

// Every class of the package and its sub-packages, depth first in child order.
void s_systemdocumenthandler_getClassesFromPackage(Package* package, QList<Class*>& classes);
// Every script of the script package and its sub-packages, depth first in child order.
void s_systemdocumenthandler_getScriptsFromPackage(ScriptPackage* package, QList<Script*>& scripts);
