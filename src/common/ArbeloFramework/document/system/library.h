/*
 * Keeps the elements of a document findable by path, by uuid and as flat lists at the same time.
 * For scripts and requirements, an add method registers the element in the index, appends it to
 * its list and then hangs it in the tree, making missing parent packages on the way; removal takes
 * these steps back. The create methods for these kinds only build an object, which the library
 * does not find by uuid until an add method has run. Links between elements are resolved through
 * the indexes, so the elements they refer to must be added first.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/system/class.h"
#include "document/system/detailedtype.h"
#include "document/system/packageorelement.h"
#include "document/system/requirement.h"
#include "document/system/script.h"
#include "document/system/snippet.h"

// Whether the package path is the element's own path or lies below it (a package moved there would
// contain itself); false for anything but a package.
inline bool s_isPathInside(const QString& path, const PackageOrElement* element)
{
    // Scripts, requirements and packages without a path contain nothing as far as this test goes,
    // so moves of them are not held back here.
    if (!element || !element->isPackage() || element->fullyQualifiedName().isEmpty())
        return false;
    // Both sides go through the same cleaning, so that a difference in spelling that cleaning
    // removes can not hide a match.
    const QString own = PackageOrElement::cleanPackage(element->fullyQualifiedName());
    const QString target = PackageOrElement::cleanPackage(path);
    // The separator is part of the prefix so that a sibling with a longer name does not match. For
    // a package A, the target AB is outside, while A itself and A followed by the separator and B
    // are inside.
    return target == own || target.startsWith(own + PackageOrElement::SUB_PACKAGE_SEPARATOR);
}

// The library of one document: the trees of class packages and classes, of script packages,
// scripts and reports, and of requirement packages and requirements; the built-in and the user
// snippets; the detailed types. One uuid index per kind of element and one flat list per kind for
// QML, kept in step with the trees. The library owns the three roots (and through them the trees),
// the snippets and the detailed types; the lists and indexes own nothing.
class Library : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* classes READ classes CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* packages READ packages CONSTANT)
    Q_PROPERTY(Package* rootPackage READ rootPackage NOTIFY rootPackageChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* detailedTypes READ detailedTypes CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* predefinedSnippets READ predefinedSnippets CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* userSnippets READ userSnippets CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* scripts READ scripts CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* scriptReports READ scriptReports CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* scriptPackages READ scriptPackages CONSTANT)
    Q_PROPERTY(ScriptPackage* rootScriptPackage READ rootScriptPackage NOTIFY rootScriptPackageChanged)
    Q_PROPERTY(RequirementPackage* requirementRootPackage READ requirementRootPackage NOTIFY requirementRootPackageChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* requirementPackages READ requirementPackages CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* requirements READ requirements CONSTANT)
    Q_PROPERTY(QString SUB_PACKAGE_SEPARATOR READ subPackageSeparator CONSTANT)

public:
    static const QString JSON_KEY_CLASSES;
    static const QString JSON_KEY_SNIPPETS;
    static const QString JSON_KEY_SCRIPTS;
    static const QString JSON_KEY_DETAILED_TYPES;
    static const QString JSON_KEY_REQUIREMENTS;
    // Resource folder of the built-in snippets.
    static const QString PREDEFINED_SNIPPETS_DIRECTORY;

    explicit Library(QObject* parent = nullptr);
    ~Library() override;

    // The model getters return the address of a member, which stays the same as long as the
    // library lives. That is why their properties are CONSTANT; changes of content reach QML
    // through the model itself. Callers must not delete the result.
    AbstractZkCustomItemListModel* classes() { return &_classes; }
    AbstractZkCustomItemListModel* packages() { return &_packages; }
    // Unlike the models, the three roots are pointers that can change or be null, so their
    // properties have a notify signal and callers have to check the result.
    Package* rootPackage() const { return _rootPackage; }
    AbstractZkCustomItemListModel* detailedTypes() { return &_detailedTypes; }
    AbstractZkCustomItemListModel* predefinedSnippets() { return &_predefinedSnippets; }
    AbstractZkCustomItemListModel* userSnippets() { return &_userSnippets; }
    AbstractZkCustomItemListModel* scripts() { return &_scripts; }
    AbstractZkCustomItemListModel* scriptReports() { return &_scriptReports; }
    AbstractZkCustomItemListModel* scriptPackages() { return &_scriptPackages; }
    ScriptPackage* rootScriptPackage() const { return _rootScriptPackage; }
    RequirementPackage* requirementRootPackage() const { return _requirementRootPackage; }
    AbstractZkCustomItemListModel* requirementPackages() { return &_requirementPackages; }
    AbstractZkCustomItemListModel* requirements() { return &_requirements; }
    // A member function because the property needs a getter; the value is the same for every
    // library.
    QString subPackageSeparator() const { return PackageOrElement::SUB_PACKAGE_SEPARATOR; }

    // The list getters return references to the live lists of the models, not copies. Code that
    // adds or removes elements while it loops must take a copy first, as _removeRequirementPackage
    // does with the children of a package.
    const QList<Class*>& classesList() const { return _classes.toList(); }
    const QList<Package*>& packagesList() const { return _packages.toList(); }
    const QList<Script*>& scriptsList() const { return _scripts.toList(); }
    const QList<ScriptReport*>& scriptReportsList() const { return _scriptReports.toList(); }
    const QList<ScriptPackage*>& scriptPackagesList() const { return _scriptPackages.toList(); }
    const QList<Requirement*>& requirementsList() const { return _requirements.toList(); }
    const QList<RequirementPackage*>& requirementPackagesList() const { return _requirementPackages.toList(); }
    const QList<Snippet*>& predefinedSnippetsList() const { return _predefinedSnippets.toList(); }
    const QList<Snippet*>& userSnippetsList() const { return _userSnippets.toList(); }
    const QList<DetailedType*>& detailedTypesList() const { return _detailedTypes.toList(); }

    // --- Packages and classes ---
    QString generatePackageOrClassUUID(const QString& wishedUuid) const;
    bool hasPackageOrClassWithUUID(const QString& uuid) const;
    Package* getPackageWithPath(const QString& path, Package* start = nullptr) const;
    Package* getPackageWithUUID(const QString& uuid) const;
    bool packageExists(const QString& path) const;
    bool packageHasClasses(const QString& path) const;
    Q_INVOKABLE bool isPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const;
    Package* createPackage(const QString& type, const QString& wishedUuid);
    void addPackage(Package* package);
    void addPackages(const QList<Package*>& packages);
    Package* addPackage(const QString& path);
    void addPackages(const QSet<QString>& paths);
    bool removePackageWithUUID(const QString& uuid);
    // Removes a package without children; refuses a package with children, and the root.
    bool tryRemoveEmptyPackage(Package* package);
    void movePackageOrClassToPackage(const QString& newPackagePath, PackageOrClass* packageOrClass);
    Package* _getOrCreatePackage(const QString& path);

    Class* getClassWithUUID(const QString& uuid) const;
    Q_INVOKABLE bool isClassNameAlreadyUsedIn(const QString& packagePath, const QString& className) const;
    Class* getClassWithPackageAndName(const QString& packagePath, const QString& className) const;
    QString generateValidClassName(const QString& packagePath, const QString& className) const;
    QString buildFullQualifiedName(const QString& packagePath, const QString& name) const;
    Class* createClass(const QString& type, const QString& wishedUuid);
    Class* createClassFromRuvideviDefinition(const QJsonObject& definition, bool flag);
    static Class* createClassFromJson(const QString& uuid, const QString& filePath);
    void addClass(Class* newClass);
    void addClasses(const QList<Class*>& classes);
    bool removeClass(Class* systemClass);
    bool removeClass(const QString& uuid);

    // --- Requirements ---
    PackageOrRequirement* getPackageOrRequirementWithUUID(const QString& uuid) const;
    // The path is relative to start, or to the root when start is null, and does not contain the
    // name of start. An empty path gives null and not the root; callers that take an empty path as
    // the root handle it themselves.
    RequirementPackage* getRequirementPackageWithPath(const QString& path, RequirementPackage* start = nullptr) const;
    bool isRequirementPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const;
    // The result is not registered and has no parent yet. It belongs to the caller until it is
    // passed to addPackageOrRequirement or addPackageOrRequirementTo.
    RequirementPackage* createRequirementPackage(const QString& type, const QString& wishedUuid);
    Requirement* createRequirement(const QString& type, const QString& wishedUuid);
    // The element goes into the package named by its own package() path, which is created when
    // missing, or into the root when that path is empty. An index outside the present children,
    // such as the default -1, appends. An element whose uuid is already registered is refused with
    // a warning, and then stays with the caller.
    void addPackageOrRequirement(PackageOrRequirement* packageOrRequirement, qsizetype index = -1);
    // Packages should stand before their content in the list. Content whose path does not exist
    // yet makes a package with a new uuid, and the listed package of that name would then come as
    // a further element.
    void addPackageOrRequirements(const QList<PackageOrRequirement*>& list);
    // Appends to the given package of this library (not looked up by path, so that same-named
    // siblings each get their own children).
    void addPackageOrRequirementTo(RequirementPackage* parent, PackageOrRequirement* packageOrRequirement);
    // An empty path means the root. With the present parent as target, a valid index only reorders
    // the element among its siblings, and an index out of range leaves it where it is.
    void movePackageOrRequirementToPackage(const QString& path, PackageOrRequirement* packageOrRequirement,
                                           qsizetype index);
    bool removeRequirement(const QString& uuid);
    // Removes a requirement package with its content; refuses the root.
    bool removeRequirementPackage(const QString& uuid);
    // Requirement names are compared across the whole library, which is why no package path is
    // asked for. Package names and script names are checked within one package only.
    bool isRequirementNameAlreadyUsed(const QString& name) const;
    Requirement* getRequirementWithName(const QString& name) const;
    QString generateValidRequirementName(const QString& requirementName) const;
    QList<Requirement*> getRequirementsWithScript(Script* script) const;
    // Needs all origins in the library already, since unknown uuids are skipped in silence. Call
    // it after all requirements have been added, not while adding them.
    void addDerivedToRequirementFromJson(Requirement* requirement, const QJsonObject& json);
    // The opposite direction of addDerivedToRequirementFromJson: the given requirement becomes the
    // origin of each requirement listed.
    void addDerivedIntoToRequirement(Requirement* requirement, const QList<QString>& uuids);
    // Needs the scripts to be in the library already; a uuid without a script is skipped.
    void addScriptsToRequirementFromJson(Requirement* requirement, const QJsonObject& json);

    // --- Scripts ---
    ScriptPackage* getScriptPackageWithPath(const QString& path, ScriptPackage* start = nullptr) const;
    ScriptPackage* getScriptPackageWithUUID(const QString& uuid) const;
    bool scriptPackageExists(const QString& path) const;
    Q_INVOKABLE bool isScriptPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const;
    // The name is a single package name, not a path. The result stays outside the tree and the
    // index until addScriptPackage takes it.
    ScriptPackage* createScriptPackage(const QString& name, const QString& wishedUuid);
    void addScriptPackage(ScriptPackage* package);
    void addScriptPackages(const QList<ScriptPackage*>& packages);
    // Makes sure that the whole path exists and returns its last package. Packages already there
    // are reused, so a second call with the same path adds nothing.
    ScriptPackage* addScriptPackage(const QString& path);
    void addScriptPackages(const QSet<QString>& paths);
    // Removes the package with its content, provided the document handler agrees. Returns false
    // for an empty or unknown uuid and for a refusal.
    bool removeScriptPackage(const QString& uuid);
    // Removes a script package without children; refuses a package with children, and the root.
    bool tryRemoveEmptyScriptPackage(ScriptPackage* package);
    // Moves within this library only: uuids, indexes and lists stay as they are, and just the
    // place in the tree changes.
    void movePackageOrScriptToPackage(const QString& path, PackageOrScriptOrReport* packageOrScript);
    Script* getScript(const QString& uuid) const;
    Q_INVOKABLE bool isScriptNameAlreadyUsedIn(const QString& packagePath, const QString& scriptName) const;
    Script* getScriptWithPackageAndName(const QString& packagePath, const QString& scriptName) const;
    // The result is neither indexed nor placed in a package; addScript does both.
    Script* createScript(const QString& wishedUuid, const QString& name, const QString& code);
    void addScript(Script* script);
    // The part of addScript that fills index and list but leaves the tree alone. A script added by
    // this alone has no parent package from it.
    void _addScript(Script* script);
    void addScripts(const QList<Script*>& scripts);
    bool removeScript(Script* script);
    bool removeScript(const QString& uuid);
    ScriptReport* getScriptReport(const QString& uuid) const;
    // Attaches the report to its script at once but does not register it. Until addScriptReport is
    // called, getScriptReport does not find it.
    ScriptReport* createScriptReport(const QString& wishedUuid, Script* script, const QDateTime& dateTime,
                                     const QString& report);
    void addScriptReport(ScriptReport* scriptReport);
    void _addScriptReport(ScriptReport* scriptReport);
    void addScriptReports(const QList<ScriptReport*>& reports);
    // Detaches the report from its script and from the library, then deletes it once control is
    // back in the event loop. The pointer must not be kept after the call.
    void deleteScriptReport(ScriptReport* scriptReport);
    // Appends to what the report already holds; an unknown uuid only gives a warning.
    void addDataToScriptReport(const QString& uuid, const QString& data);
    void _registerScriptReport(ScriptReport* scriptReport);
    void _unregisterScriptReport(ScriptReport* scriptReport);

    // --- Snippets ---
    Snippet* getSnippet(const QString& uuid) const;
    Snippet* createUserSnippet(const QString& wishedUuid, const QString& name, const QString& code);
    void addUserSnippet(Snippet* snippet);
    void _addUserSnippet(Snippet* snippet);
    void addUserSnippets(const QList<Snippet*>& snippets);
    void removeUserSnippet(Snippet* snippet);
    bool removeUserSnippet(const QString& uuid);

    // --- Detailed types ---
    DetailedType* getDetailedType(const QString& uuid) const;
    bool hasDetailedTypeWithUUID(const QString& uuid) const;
    QString generateDetailedTypeUUID(const QString& wishedUuid) const;
    DetailedType* getDetailedTypeWithFullName(const QString& fullName) const;
    void addDetailedType(DetailedType* detailedType);
    void addDetailedTypes(const QList<DetailedType*>& detailedTypes);
    void removeDetailedType(const QString& uuid);
    Q_INVOKABLE void clearIoDetailedType(IO* ioToUpdate);
    Q_INVOKABLE DetailedType* duplicateDetailedType(DetailedType* detailedType);
    QString generateValidDetailedTypeName(const QString& name);
    bool isDetailedTypeNameAlreadyUsed(const QString& name) const;
    bool isDetailedTypeUsed(DetailedType* detailedType) const;

Q_SIGNALS:
    void rootPackageChanged();
    void rootScriptPackageChanged();
    void requirementRootPackageChanged();

private Q_SLOTS:
    void _onrootPackageDestroyed(QObject*);
    void _onrootScriptPackageDestroyed(QObject*);
    void _onrequirementRootPackageDestroyed(QObject*);

private:
    // A wished uuid when it is free in the given indexes, else a new random one.
    static QString _generateUUID(const QString& wishedUuid, bool trim, const std::function<bool(const QString&)>& isTaken);
    QString _generateScriptPackageOrScriptUUID(const QString& wishedUuid) const;
    // Serves script reports as well as scripts, see createScriptReport.
    QString _generateScriptUUID(const QString& wishedUuid) const;
    QString _generatePackageOrRequirementUUID(const QString& wishedUuid) const;
    QString _generateSnippetUUID(const QString& wishedUuid) const;

    void _registerPackage(Package* package);
    bool _removePackage(Package* package);
    void _registerClass(Class* systemClass);
    void _unregisterClass(Class* systemClass);
    // Fills the index and the list that fits the kind of element; the tree is left to the caller.
    void _registerPackageOrRequirement(PackageOrRequirement* element);
    void _unregisterPackageOrRequirement(PackageOrRequirement* element);
    // Returns null for an empty path, for a path made of separators only, and while there is no
    // root.
    RequirementPackage* _getOrCreateRequirementPackage(const QString& path);
    // Does the removal for removeRequirementPackage and calls itself for subpackages. It does not
    // check for the root; its caller has to.
    bool _removeRequirementPackage(RequirementPackage* package);
    void _registerScriptPackage(ScriptPackage* package);
    ScriptPackage* _getOrCreateScriptPackage(const QString& path);
    // Shared by the two public ways to remove a script package, which make their own checks first.
    // It checks nothing but null.
    bool _removeScriptPackage(ScriptPackage* package);
    void _registerScript(Script* script);
    void _unregisterScript(Script* script);
    void _initSnippets();
    void _registerSnippet(Snippet* snippet);
    void _unregisterSnippet(Snippet* snippet);

    ZkCustomItemListModel<Class> _classes;
    ZkCustomItemListModel<Package> _packages;
    ZkCustomItemListModel<DetailedType> _detailedTypes;
    ZkCustomItemListModel<Snippet> _predefinedSnippets;
    ZkCustomItemListModel<Snippet> _userSnippets;
    ZkCustomItemListModel<Script> _scripts;
    ZkCustomItemListModel<ScriptReport> _scriptReports;
    ZkCustomItemListModel<ScriptPackage> _scriptPackages;
    ZkCustomItemListModel<RequirementPackage> _requirementPackages;
    ZkCustomItemListModel<Requirement> _requirements;
    Package* _rootPackage = nullptr;
    // While this is null, adding scripts or script packages does nothing and a path lookup without
    // a start package finds nothing.
    ScriptPackage* _rootScriptPackage = nullptr;
    // While this is null, addPackageOrRequirement returns without taking the element.
    RequirementPackage* _requirementRootPackage = nullptr;
    QHash<QString, Class*> _classByUuid;
    QHash<QString, Package*> _packageByUuid;
    QHash<QString, Snippet*> _snippetByUuid;
    // Scripts and script packages have an index each, unlike requirements, so looking up a
    // package's uuid here finds nothing.
    QHash<QString, Script*> _scriptByUuid;
    QHash<QString, ScriptPackage*> _scriptPackageByUuid;
    QHash<QString, ScriptReport*> _reportByUuid;
    QHash<QString, DetailedType*> _detailedTypeByUuid;
    // Holds packages and requirements together, the root package included where it serves as
    // parent in addPackageOrRequirementTo, which looks it up here. One uuid therefore stands for
    // either a package or a requirement, not for both.
    QHash<QString, PackageOrRequirement*> _requirementByUuid;
};
