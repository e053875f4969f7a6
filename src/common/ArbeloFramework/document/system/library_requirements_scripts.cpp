// The requirement and script trees of the library.
#include <QtDebug>

#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

namespace {
// Works for both package types, as it needs nothing from P but getPackageWithName. It only looks
// and creates nothing; the _getOrCreate methods are the counterpart that fills gaps.
template <typename P>
P* walkTreePath(const QString& path, P* start)
{
    // A null start is the case of a library without a root, as callers pass the root when they
    // have no start of their own.
    if (path.isEmpty() || !start)
        return nullptr;
    P* current = start;
    // Goes down one level for each part. For A and B joined by the separator, start is asked for
    // A, and A is then asked for B. If A is missing, the walk ends with null and B is not looked
    // at.
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        // A doubled, leading or trailing separator makes an empty part. Skipping it lets A, two
        // separators and B lead to the same package as with one separator. A path of separators
        // only ends where it began, at start.
        if (part.isEmpty()) {
            qWarning() << "Empty sub-package in :" << path << "; ignore it";
            continue;
        }
        current = current->getPackageWithName(part);
        if (!current)
            return nullptr;
    }
    return current;
}

// Reads an array of uuids under key; non-strings read as empty.
QStringList uuidsOf(const QJsonObject& json, const QString& key)
{
    // The array ["a", 5, "b"] gives "a", an empty string and "b". Entries keep their place, so
    // callers have to pass over empty ones.
    QStringList uuids;
    const QJsonValue value = json.value(key);
    // A missing key reads as an undefined value, which is no array either, so absent and malformed
    // entries both give an empty list.
    if (!value.isArray())
        return uuids;
    for (const QJsonValue& element : value.toArray())
        uuids.append(element.toString());
    return uuids;
}
} // namespace

// --- Requirements -------------------------------------------------------------------------------

PackageOrRequirement* Library::getPackageOrRequirementWithUUID(const QString& uuid) const
{
    // Does not touch the index for an empty uuid; for an unknown one, value() gives a null
    // pointer.
    return uuid.isEmpty() ? nullptr : _requirementByUuid.value(uuid);
}

RequirementPackage* Library::getRequirementPackageWithPath(const QString& path, RequirementPackage* start) const
{
    return walkTreePath(path, start ? start : _requirementRootPackage);
}

bool Library::isRequirementPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const
{
    // A name of which nothing is left after cleaning can not belong to a package. Without this
    // test, a path ending in an empty part would lead to the parent, since walkTreePath skips
    // empty parts, and the name would count as used.
    if (PackageOrElement::cleanName(packageName).isEmpty())
        return false;
    return getRequirementPackageWithPath(PackageOrElement::buildFullyQualifiedName(packagePath, packageName)) != nullptr;
}

RequirementPackage* Library::createRequirementPackage(const QString& type, const QString& wishedUuid)
{
    // The uuid is settled before the plugin is asked, because the plugin builds the object with
    // it. When the wished one is taken, the object gets another, so callers must read uuid() from
    // the result.
    const QString uuid = _generatePackageOrRequirementUUID(wishedUuid);
    ArbeloRequirementPlugin* plugin = PluginManager::instance()->getRequirementPluginForType(type);
    Q_ASSERT(plugin);
    // The plugin for the type decides which class is built. Without a plugin, a debug build stops
    // at the assertion and a release build returns null, so callers have to check.
    RequirementPackage* package = plugin ? plugin->createPackage(uuid) : nullptr;
    Q_ASSERT(package);
    return package;
}

Requirement* Library::createRequirement(const QString& type, const QString& wishedUuid)
{
    const QString uuid = _generatePackageOrRequirementUUID(wishedUuid);
    ArbeloRequirementPlugin* plugin = PluginManager::instance()->getRequirementPluginForType(type);
    Q_ASSERT(plugin);
    // Same course as in createRequirementPackage: the plugin gives the concrete class, and null
    // comes back when there is none for the type.
    Requirement* requirement = plugin ? plugin->createRequirement(uuid) : nullptr;
    Q_ASSERT(requirement);
    return requirement;
}

void Library::_registerPackageOrRequirement(PackageOrRequirement* element)
{
    Q_ASSERT(element && !element->uuid().isEmpty());
    // insert() replaces an entry with the same uuid, so callers check for duplicates first or pass
    // an element with a newly generated uuid.
    _requirementByUuid.insert(element->uuid(), element);
    if (auto* package = qobject_cast<RequirementPackage*>(element))
        _requirementPackages.appendRow(package);
    else if (auto* requirement = qobject_cast<Requirement*>(element))
        _requirements.appendRow(requirement);
    else
        Q_ASSERT(false);
}

void Library::_unregisterPackageOrRequirement(PackageOrRequirement* element)
{
    // The entry is removed only if it points to this very element. If another element is
    // registered under the same uuid, its entry survives.
    if (_requirementByUuid.value(element->uuid()) == element)
        _requirementByUuid.remove(element->uuid());
    if (auto* package = qobject_cast<RequirementPackage*>(element))
        _requirementPackages.remove(package);
    else if (auto* requirement = qobject_cast<Requirement*>(element))
        _requirements.remove(requirement);
}

RequirementPackage* Library::_getOrCreateRequirementPackage(const QString& path)
{
    if (path.isEmpty() || !_requirementRootPackage)
        return nullptr;
    // Stays null until the first part that is not empty has been handled. A path without such a
    // part therefore returns null, and not the root as walkTreePath does.
    RequirementPackage* current = nullptr;
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        if (part.isEmpty()) {
            qWarning() << "Empty sub-package package in :" << path << "; ignore it";
            continue;
        }
        // The first real part is looked up in the root, each later one in the package found or
        // made just before.
        RequirementPackage* parentPackage = current ? current : _requirementRootPackage;
        RequirementPackage* child = parentPackage->getPackageWithName(part);
        if (!child) {
            // Packages made to fill a gap are plain RequirementPackage objects of one fixed type
            // with a new uuid; no plugin takes part. If A exists and the path is A, B, C, then B
            // and C are made this way and A is reused.
            child = new RequirementPackage(ReservedRequirementType::OMB_REQUIREMENT,
                                           _generatePackageOrRequirementUUID(QString()), nullptr);
            // The name has to be set before the child joins its parent, because later lookups of
            // the same path find it by this name.
            child->setname(part);
            _registerPackageOrRequirement(child);
            parentPackage->addPackageOrRequirement(child);
        }
        current = child;
    }
    return current;
}

void Library::addPackageOrRequirement(PackageOrRequirement* packageOrRequirement, qsizetype index)
{
    Q_ASSERT(_requirementRootPackage && packageOrRequirement);
    if (!_requirementRootPackage || !packageOrRequirement)
        return;
    const QString uuid = packageOrRequirement->uuid();
    // Checked before anything changes, so a refused element leaves index, list and tree untouched.
    if (!uuid.isEmpty() && _requirementByUuid.contains(uuid)) {
        qWarning() << "Package or requirement with UUID" << uuid << "already exists";
        return;
    }
    // Comes before the parents are created, so the uuid of the element is already in the index
    // when new uuids are drawn for them.
    _registerPackageOrRequirement(packageOrRequirement);
    RequirementPackage* target = packageOrRequirement->package().isEmpty()
                                     ? nullptr
                                     : _getOrCreateRequirementPackage(packageOrRequirement->package());
    // Reached for an empty package path and also for one made of separators only, for which no
    // package is created.
    if (!target)
        target = _requirementRootPackage;
    // With three children, the indexes 0 to 2 insert before an existing child. Index 3, larger
    // values and negative ones append.
    if (index >= 0 && index < target->children().count())
        target->insertPackageOrRequirement(packageOrRequirement, index);
    else
        target->addPackageOrRequirement(packageOrRequirement);
}

void Library::addPackageOrRequirementTo(RequirementPackage* parent, PackageOrRequirement* packageOrRequirement)
{
    // Looking up the parent's uuid and comparing pointers shows that it is registered here. A
    // package of another library, or one not yet added, fails this test even if its path exists
    // here.
    if (!parent || !packageOrRequirement || _requirementByUuid.value(parent->uuid()) != parent) {
        qWarning() << "A requirement package of this library is needed to add" << packageOrRequirement;
        return;
    }
    if (!packageOrRequirement->uuid().isEmpty() && _requirementByUuid.contains(packageOrRequirement->uuid())) {
        qWarning() << "Package or requirement with UUID" << packageOrRequirement->uuid() << "already exists";
        return;
    }
    _registerPackageOrRequirement(packageOrRequirement);
    // The package() path of the element plays no part here; the pointer alone decides. With two
    // siblings named A, each can be filled by itself, whereas a path would lead to the same one
    // every time.
    parent->addPackageOrRequirement(packageOrRequirement);
}

void Library::addPackageOrRequirements(const QList<PackageOrRequirement*>& list)
{
    // Each element is appended to its parent, so siblings end up in the order of the list.
    for (PackageOrRequirement* element : list) {
        Q_ASSERT(element);
        addPackageOrRequirement(element, -1);
    }
}

void Library::movePackageOrRequirementToPackage(const QString& path, PackageOrRequirement* packageOrRequirement,
                                                qsizetype index)
{
    Q_ASSERT(packageOrRequirement);
    // The present parent is taken from the element, not found by path. An element that is in no
    // package can not be moved; it has to be added.
    RequirementPackage* oldParent = packageOrRequirement ? packageOrRequirement->parentPackage() : nullptr;
    Q_ASSERT(oldParent);
    if (!oldParent)
        return;
    // Comes before the target is looked up, because that lookup creates missing packages. A
    // refused move must not leave new empty packages behind.
    if (s_isPathInside(path, packageOrRequirement)) {
        qWarning() << "Can not move requirement package" << packageOrRequirement->fullyQualifiedName() << "into itself";
        return;
    }
    // The target is settled before the element leaves its old parent. If there is none, the
    // element is still in its old place.
    RequirementPackage* newParent = path.isEmpty() ? _requirementRootPackage : _getOrCreateRequirementPackage(path);
    Q_ASSERT(newParent);
    if (!newParent)
        return;
    if (newParent != oldParent) {
        // The false keeps the object alive, as it is inserted again just below. Index and lists
        // need no change, because they do not depend on the place in the tree.
        oldParent->removePackageOrRequirement(packageOrRequirement, false);
        if (index >= 0 && index < newParent->children().count())
            newParent->insertPackageOrRequirement(packageOrRequirement, index);
        else
            newParent->addPackageOrRequirement(packageOrRequirement);
    } else if (index >= 0 && index < newParent->children().count()) {
        // Same parent: detaching and inserting again is not needed, the element only changes its
        // position among its siblings.
        newParent->movePackageOrRequirement(packageOrRequirement, index);
    }
}

bool Library::removeRequirement(const QString& uuid)
{
    Q_ASSERT(_requirementRootPackage);
    // The cast also turns down the uuid of a package, which is then reported as a missing
    // requirement. Packages go through removeRequirementPackage.
    auto* requirement = qobject_cast<Requirement*>(getPackageOrRequirementWithUUID(uuid));
    if (!requirement) {
        qWarning() << "Requirement with UUID" << uuid << "doesn't exist";
        return false;
    }
    // Done while the object surely exists, since unregistering reads its uuid and its type.
    _unregisterPackageOrRequirement(requirement);
    RequirementPackage* parentPackage = requirement->package().isEmpty()
                                            ? _requirementRootPackage
                                            : getRequirementPackageWithPath(requirement->package());
    if (!parentPackage) {
        // A registered requirement whose package path leads nowhere means that index and tree no
        // longer agree. qFatal ends the program instead of going on with such a document.
        qFatal("Requirement with UUID %s can't exist in our package tree structure without all its packages in it",
               qUtf8Printable(uuid));
        return false;
    }
    parentPackage->removePackageOrRequirement(requirement, true);
    return true;
}

bool Library::removeRequirementPackage(const QString& uuid)
{
    Q_ASSERT(_requirementRootPackage);
    // The uuid of a requirement fails this cast, so this method can not delete a single
    // requirement by mistake.
    auto* package = qobject_cast<RequirementPackage*>(getPackageOrRequirementWithUUID(uuid));
    if (!package) {
        qWarning() << "Requirement package with UUID" << uuid << "doesn't exist";
        return false;
    }
    // The root stays: the library would have no requirement tree left.
    if (package == _requirementRootPackage) {
        qWarning() << "Can not delete the root requirement package";
        return false;
    }
    return _removeRequirementPackage(package);
}

bool Library::_removeRequirementPackage(RequirementPackage* package)
{
    if (!package)
        return false;
    // A copy, because each recursive call takes a subpackage out of the children while this loop
    // is still running.
    const QList<PackageOrRequirement*> children = package->children().toList();
    for (PackageOrRequirement* child : children) {
        // Depth first: a subpackage is emptied, detached and deleted by its own call. Requirements
        // are only unregistered here; they stay attached and go with the package that owns them.
        if (auto* subPackage = qobject_cast<RequirementPackage*>(child))
            _removeRequirementPackage(subPackage);
        else if (child)
            _unregisterPackageOrRequirement(child);
    }
    // Detached without being deleted, so that the parent keeps no pointer to the package once it
    // is gone.
    if (RequirementPackage* parentPackage = package->parentPackage())
        parentPackage->removePackageOrRequirement(package, false);
    // Has to come before the delete, as it reads the uuid and the type of the package.
    _unregisterPackageOrRequirement(package);
    delete package;
    return true;
}

bool Library::isRequirementNameAlreadyUsed(const QString& name) const
{
    Q_ASSERT(_requirementRootPackage);
    return getRequirementWithName(name) != nullptr;
}

Requirement* Library::getRequirementWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // A plain search through the flat list of all requirements, whatever their package. Names must
    // match exactly, upper and lower case included, and the first match in list order wins.
    for (Requirement* requirement : _requirements.toList()) {
        if (requirement && requirement->name() == name)
            return requirement;
    }
    return nullptr;
}

QString Library::generateValidRequirementName(const QString& requirementName) const
{
    // The name is cleaned first, so that the test for free names runs on the text that is
    // returned.
    const QString cleaned = ArbeloUtils::cleanPackageOrClassName(requirementName);
    Q_ASSERT(!cleaned.isEmpty() && _requirementRootPackage);
    // Nothing usable is left of the name. The empty string goes back to the caller, who has to
    // treat it as a failure in a release build, where the assertion is gone.
    if (cleaned.isEmpty())
        return cleaned;
    // The test passed along searches the whole library, so the name found is free in every package
    // and stays free when the requirement is moved.
    return s_generateFreeName(cleaned, [this](const QString& name) { return getRequirementWithName(name) != nullptr; });
}

QList<Requirement*> Library::getRequirementsWithScript(Script* script) const
{
    QList<Requirement*> requirements;
    for (Requirement* requirement : _requirements.toList()) {
        // Asks each requirement in turn, as the library keeps no index from scripts to
        // requirements. The result follows the order of the flat list.
        if (requirement && requirement->hasScript(script))
            requirements.append(requirement);
    }
    return requirements;
}

void Library::addDerivedToRequirementFromJson(Requirement* requirement, const QJsonObject& json)
{
    Q_ASSERT(requirement);
    if (!requirement)
        return;
    for (const QString& uuid : uuidsOf(json, Requirement::JSON_KEY_DERIVED_FROM)) {
        if (uuid.isEmpty())
            continue;
        // Unknown uuids give null, and the uuid of a package fails the cast; both are passed over,
        // so one bad entry does not stop the others.
        if (auto* origin = qobject_cast<Requirement*>(_requirementByUuid.value(uuid)))
            requirement->addDerivedFrom(origin);
    }
}

void Library::addDerivedIntoToRequirement(Requirement* requirement, const QList<QString>& uuids)
{
    Q_ASSERT(requirement);
    if (!requirement)
        return;
    for (const QString& uuid : uuids) {
        if (uuid.isEmpty())
            continue;
        // The link is stored at the derived requirement, so the call goes to the one found and not
        // to the argument.
        if (auto* derived = qobject_cast<Requirement*>(_requirementByUuid.value(uuid)))
            derived->addDerivedFrom(requirement);
    }
}

void Library::addScriptsToRequirementFromJson(Requirement* requirement, const QJsonObject& json)
{
    Q_ASSERT(requirement);
    if (!requirement)
        return;
    for (const QString& uuid : uuidsOf(json, Requirement::JSON_KEY_SCRIPTS)) {
        // getScript returns null for the empty strings that uuidsOf gives for entries of other
        // types, so no separate test is needed.
        if (Script* script = getScript(uuid))
            requirement->addScript(script);
    }
}

// --- Scripts ------------------------------------------------------------------------------------

ScriptPackage* Library::getScriptPackageWithPath(const QString& path, ScriptPackage* start) const
{
    return walkTreePath(path, start ? start : _rootScriptPackage);
}

ScriptPackage* Library::getScriptPackageWithUUID(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _scriptPackageByUuid.value(uuid);
}

bool Library::scriptPackageExists(const QString& path) const
{
    // False for an empty path, although the root exists, because the lookup gives null for it.
    return getScriptPackageWithPath(path) != nullptr;
}

bool Library::isScriptPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const
{
    // Same guard as for requirement packages: an empty last part would otherwise lead to the
    // parent package and count as a used name.
    if (PackageOrElement::cleanName(packageName).isEmpty())
        return false;
    return getScriptPackageWithPath(PackageOrElement::buildFullyQualifiedName(packagePath, packageName)) != nullptr;
}

ScriptPackage* Library::createScriptPackage(const QString& name, const QString& wishedUuid)
{
    return new ScriptPackage(_generateScriptPackageOrScriptUUID(wishedUuid), name, nullptr);
}

void Library::_registerScriptPackage(ScriptPackage* package)
{
    Q_ASSERT(package && !package->uuid().isEmpty());
    // No check for a duplicate is made at this point: a later package with the same uuid takes
    // over the index entry.
    _scriptPackageByUuid.insert(package->uuid(), package);
    _scriptPackages.appendRow(package);
}

ScriptPackage* Library::_getOrCreateScriptPackage(const QString& path)
{
    if (path.isEmpty() || !_rootScriptPackage)
        return nullptr;
    // Works like _getOrCreateRequirementPackage: null until the first part with a name, then the
    // package reached so far.
    ScriptPackage* current = nullptr;
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        if (part.isEmpty()) {
            qWarning() << "Empty sub-package package in :" << path << "; ignore it";
            continue;
        }
        ScriptPackage* parentPackage = current ? current : _rootScriptPackage;
        ScriptPackage* child = parentPackage->getPackageWithName(part);
        if (!child) {
            // Only the parts that are missing get a new package. The name is given at
            // construction, so the child can be found by name as soon as it has joined its parent.
            child = new ScriptPackage(_generateScriptPackageOrScriptUUID(QString()), part, nullptr);
            _registerScriptPackage(child);
            parentPackage->addPackageOrScript(child);
        }
        current = child;
    }
    return current;
}

void Library::addScriptPackage(ScriptPackage* package)
{
    Q_ASSERT(package);
    if (!package || !_rootScriptPackage)
        return;
    _registerScriptPackage(package);
    // package() is the path of the parent. When it is empty or has no usable part, the package
    // goes directly below the root.
    ScriptPackage* parentPackage = package->package().isEmpty() ? nullptr : _getOrCreateScriptPackage(package->package());
    (parentPackage ? parentPackage : _rootScriptPackage)->addPackageOrScript(package);
}

void Library::addScriptPackages(const QList<ScriptPackage*>& packages)
{
    // A parent should come before its subpackages. Otherwise adding the subpackage first makes the
    // parent with a new uuid, and the listed parent is added as a further package.
    for (ScriptPackage* package : packages)
        addScriptPackage(package);
}

ScriptPackage* Library::addScriptPackage(const QString& path)
{
    return path.isEmpty() ? nullptr : _getOrCreateScriptPackage(path);
}

void Library::addScriptPackages(const QSet<QString>& paths)
{
    // The order in which a QSet is walked does not matter for the result: for a path below A, A is
    // made or reused, whichever comes first.
    for (const QString& path : paths) {
        if (!path.isEmpty())
            _getOrCreateScriptPackage(path);
    }
}

bool Library::removeScriptPackage(const QString& uuid)
{
    if (uuid.isEmpty())
        return false;
    ScriptPackage* package = getScriptPackageWithUUID(uuid);
    if (!package) {
        qWarning() << "Package with UUID" << uuid << "doesn't exist";
        return false;
    }
    // The document handler can refuse the removal. Only this public method asks it; the recursion
    // below and tryRemoveEmptyScriptPackage do not.
    if (!SystemDocumentHandler::instance()->canDeleteScriptPackage(package)) {
        qWarning() << "Can not delete script package" << package->fullyQualifiedName();
        return false;
    }
    return _removeScriptPackage(package);
}

bool Library::tryRemoveEmptyScriptPackage(ScriptPackage* package)
{
    Q_ASSERT(package);
    // The root is never removed: the library would have no script tree left.
    if (!package || package == _rootScriptPackage || !package->isEmpty())
        return false;
    return _removeScriptPackage(package);
}

bool Library::_removeScriptPackage(ScriptPackage* package)
{
    if (!package)
        return false;
    // Copied for the same reason as with requirement packages: removing a subpackage changes the
    // children during the loop.
    const QList<PackageOrScriptOrReport*> children = package->children().toList();
    for (PackageOrScriptOrReport* child : children) {
        if (auto* subPackage = qobject_cast<ScriptPackage*>(child)) {
            _removeScriptPackage(subPackage);
        } else if (auto* script = qobject_cast<Script*>(child)) {
            // Reports hang on their script and not on the package, so they are unregistered along
            // with it. Otherwise the index would keep pointers to reports that are no longer
            // there.
            _unregisterScript(script);
            for (ScriptReport* report : script->reportsList())
                _unregisterScriptReport(report);
        } else {
            // Only subpackages and scripts are expected as children of a package. A report found
            // here would mean that it was added to the tree in the wrong place.
            Q_ASSERT(false);
        }
    }
    // The parent lets go of the package without deleting it; the delete below is then the only
    // one.
    if (ScriptPackage* parentPackage = package->parentPackage())
        parentPackage->removePackageOrScript(package, false);
    if (_scriptPackageByUuid.value(package->uuid()) == package)
        _scriptPackageByUuid.remove(package->uuid());
    _scriptPackages.remove(package);
    delete package;
    return true;
}

void Library::movePackageOrScriptToPackage(const QString& path, PackageOrScriptOrReport* packageOrScript)
{
    Q_ASSERT(packageOrScript);
    ScriptPackage* oldParent = packageOrScript ? packageOrScript->parentPackage() : nullptr;
    Q_ASSERT(oldParent);
    // Already in the target package, so there is nothing to do. For an element directly below the
    // root, this holds when the path is empty, given that the root has an empty path.
    if (!oldParent || oldParent->fullyQualifiedName() == path)
        return;
    // Checked before missing packages are created, so a refused move leaves the tree as it was.
    if (s_isPathInside(path, packageOrScript)) {
        qWarning() << "Can not move script package" << packageOrScript->fullyQualifiedName() << "into itself";
        return;
    }
    // Found or made before the element is detached, so that a failure can not leave the element
    // without a parent.
    ScriptPackage* newParent = path.isEmpty() ? _rootScriptPackage : _getOrCreateScriptPackage(path);
    Q_ASSERT(newParent);
    if (!newParent)
        return;
    // Detached without deletion, then added to the new parent; between these two lines the element
    // is in no package.
    oldParent->removePackageOrScript(packageOrScript, false);
    newParent->addPackageOrScript(packageOrScript);
}

Script* Library::getScript(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _scriptByUuid.value(uuid);
}

Script* Library::getScriptWithPackageAndName(const QString& packagePath, const QString& scriptName) const
{
    Q_ASSERT(_rootScriptPackage);
    if (scriptName.isEmpty())
        return nullptr;
    // The empty path has to be turned into the root here, since getScriptPackageWithPath returns
    // null for it.
    ScriptPackage* package = packagePath.isEmpty() ? _rootScriptPackage : getScriptPackageWithPath(packagePath);
    return package ? package->getScriptWithName(scriptName) : nullptr;
}

bool Library::isScriptNameAlreadyUsedIn(const QString& packagePath, const QString& scriptName) const
{
    // An empty script name or an unknown package counts as not used. The result therefore says
    // that the name is free, not that it is valid.
    return getScriptWithPackageAndName(packagePath, scriptName) != nullptr;
}

Script* Library::createScript(const QString& wishedUuid, const QString& name, const QString& code)
{
    return new Script(_generateScriptUUID(wishedUuid), name, code, nullptr);
}

void Library::_registerScript(Script* script)
{
    Q_ASSERT(script && !script->uuid().isEmpty());
    _scriptByUuid.insert(script->uuid(), script);
}

void Library::_unregisterScript(Script* script)
{
    // Compares the pointer as well as the uuid, so that another script registered under the same
    // uuid keeps its entry.
    if (_scriptByUuid.value(script->uuid()) == script)
        _scriptByUuid.remove(script->uuid());
}

void Library::_addScript(Script* script)
{
    Q_ASSERT(script);
    _registerScript(script);
    _scripts.appendRow(script);
}

void Library::addScript(Script* script)
{
    Q_ASSERT(script);
    if (!script || !_rootScriptPackage)
        return;
    // Index and list come first, the tree last, in the same order as for packages and
    // requirements.
    _addScript(script);
    ScriptPackage* parentPackage = script->package().isEmpty() ? nullptr : _getOrCreateScriptPackage(script->package());
    (parentPackage ? parentPackage : _rootScriptPackage)->addPackageOrScript(script);
}

void Library::addScripts(const QList<Script*>& scripts)
{
    // Add the script packages before their scripts. A script whose path is missing makes the
    // packages itself, with new uuids.
    for (Script* script : scripts)
        addScript(script);
}

bool Library::removeScript(Script* script)
{
    Q_ASSERT(script && _scripts.toList().contains(script));
    if (!script)
        return false;
    // The script and its reports leave the indexes first, while all of them still exist and their
    // uuids can be read.
    _unregisterScript(script);
    for (ScriptReport* report : script->reportsList())
        _unregisterScriptReport(report);
    ScriptPackage* parentPackage = script->package().isEmpty() ? _rootScriptPackage
                                                               : getScriptPackageWithPath(script->package());
    // As in removeRequirement, a script whose package can not be found means a broken tree, and
    // the program ends here.
    if (!parentPackage) {
        qFatal("Script with UUID %s can't exist in our package tree structure without all its packages in it",
               qUtf8Printable(script->uuid()));
        return false;
    }
    parentPackage->removePackageOrScript(script, true);
    return true;
}

bool Library::removeScript(const QString& uuid)
{
    Script* script = getScript(uuid);
    // An empty or unknown uuid gives false without a warning, unlike removeRequirement.
    return script ? removeScript(script) : false;
}

ScriptReport* Library::getScriptReport(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _reportByUuid.value(uuid);
}

ScriptReport* Library::createScriptReport(const QString& wishedUuid, Script* script, const QDateTime& dateTime,
                                          const QString& report)
{
    Q_ASSERT(script);
    if (!script)
        return nullptr;
    // The report stores the uuid of its script, not a pointer; deleteScriptReport later finds the
    // script by it.
    auto* scriptReport = new ScriptReport(script->uuid(), _generateScriptUUID(wishedUuid), dateTime, report, nullptr);
    script->addScriptReport(scriptReport);
    return scriptReport;
}

void Library::_registerScriptReport(ScriptReport* scriptReport)
{
    Q_ASSERT(scriptReport && !scriptReport->uuid().isEmpty());
    _reportByUuid.insert(scriptReport->uuid(), scriptReport);
}

void Library::_unregisterScriptReport(ScriptReport* scriptReport)
{
    // The same pointer check as for scripts: only the entry of this very report is removed.
    if (_reportByUuid.value(scriptReport->uuid()) == scriptReport)
        _reportByUuid.remove(scriptReport->uuid());
}

void Library::_addScriptReport(ScriptReport* scriptReport)
{
    _registerScriptReport(scriptReport);
    _scriptReports.appendRow(scriptReport);
}

void Library::addScriptReport(ScriptReport* scriptReport)
{
    _addScriptReport(scriptReport);
}

void Library::addScriptReports(const QList<ScriptReport*>& reports)
{
    // Fills index and list only. Each report must already hang on its script, as
    // createScriptReport arranges, because deleteScriptReport expects to find it there.
    for (ScriptReport* report : reports)
        _addScriptReport(report);
}

void Library::deleteScriptReport(ScriptReport* scriptReport)
{
    Q_ASSERT(scriptReport && !scriptReport->scriptUuid().isEmpty() && _scriptReports.toList().contains(scriptReport));
    if (!scriptReport)
        return;
    // Needs the script to be registered still. If it is not, a release build skips the detaching
    // and goes on to remove the report from the library.
    Script* script = getScript(scriptReport->scriptUuid());
    Q_ASSERT(script && script->reportsList().contains(scriptReport));
    // The false leaves the deletion to deleteLater below; the report is still needed for its uuid
    // and its row in the list.
    if (script)
        script->removeScriptReport(scriptReport, false);
    _unregisterScriptReport(scriptReport);
    _scriptReports.remove(scriptReport);
    // Deferred to the event loop, so code further up the call chain that is still working with the
    // report does not lose it in the middle of a call.
    scriptReport->deleteLater();
}

void Library::addDataToScriptReport(const QString& uuid, const QString& data)
{
    ScriptReport* report = getScriptReport(uuid);
    if (!report) {
        qWarning() << "ScriptReport with uuid" << uuid << "doesn't exist";
        return;
    }
    // The report is found by uuid and not by pointer, so data that comes in after its deletion
    // ends at the warning above.
    report->appendToReport(data);
}
