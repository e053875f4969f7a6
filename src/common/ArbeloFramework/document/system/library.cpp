#include "document/system/library.h"

#include <QDir>
#include <QDirIterator>
#include <QJSEngine>
#include <QJsonDocument>
#include <QtDebug>

#include "OmbClass/ombclass.h"
#include "document/system/freename.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "utils/ZkUtils.h"

const QString Library::JSON_KEY_CLASSES = QStringLiteral("classes");
const QString Library::JSON_KEY_SNIPPETS = QStringLiteral("snippets");
const QString Library::JSON_KEY_SCRIPTS = QStringLiteral("scripts");
const QString Library::JSON_KEY_DETAILED_TYPES = QStringLiteral("detailedTypes");
const QString Library::JSON_KEY_REQUIREMENTS = QStringLiteral("requirements");
const QString Library::PREDEFINED_SNIPPETS_DIRECTORY = QStringLiteral(":/com.ruvidevi.arbelo.snippets");

namespace {
const QString& separator()
{
    return PackageOrElement::SUB_PACKAGE_SEPARATOR;
}
} // namespace

Library::Library(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);

    _rootPackage = new Package(ReservedClassType::OMB_CLASS, generatePackageOrClassUUID(QString()), nullptr);
    _rootPackage->setimmutable(true);
    connect(_rootPackage, &QObject::destroyed, this, &Library::_onrootPackageDestroyed);
    Q_EMIT rootPackageChanged();
    _registerPackage(_rootPackage);

    _rootScriptPackage = new ScriptPackage(_generateScriptPackageOrScriptUUID(QString()), QString(), nullptr);
    connect(_rootScriptPackage, &QObject::destroyed, this, &Library::_onrootScriptPackageDestroyed);
    Q_EMIT rootScriptPackageChanged();
    _registerScriptPackage(_rootScriptPackage);

    _initSnippets();

    _requirementRootPackage = new RequirementPackage(ReservedRequirementType::OMB_REQUIREMENT,
                                                     _generatePackageOrRequirementUUID(QString()), nullptr);
    connect(_requirementRootPackage, &QObject::destroyed, this, &Library::_onrequirementRootPackageDestroyed);
    Q_EMIT requirementRootPackageChanged();
    _registerPackageOrRequirement(_requirementRootPackage);
}

Library::~Library()
{
    _packageByUuid.clear();
    _packages.clear();
    _classByUuid.clear();
    _classes.clear();
    if (Package* root = _rootPackage) {
        disconnect(root, &QObject::destroyed, this, &Library::_onrootPackageDestroyed);
        _rootPackage = nullptr;
        root->clear();
        delete root;
    }
    _snippetByUuid.clear();
    _predefinedSnippets.deleteAllItems();
    _userSnippets.deleteAllItems();
    _requirementByUuid.clear();
    _requirementPackages.clear();
    _requirements.clear();
    if (RequirementPackage* root = _requirementRootPackage) {
        disconnect(root, &QObject::destroyed, this, &Library::_onrequirementRootPackageDestroyed);
        _requirementRootPackage = nullptr;
        delete root;
    }
    _scriptPackageByUuid.clear();
    _scriptPackages.clear();
    _reportByUuid.clear();
    _scriptReports.clear();
    _scriptByUuid.clear();
    _scripts.clear();
    if (ScriptPackage* root = _rootScriptPackage) {
        disconnect(root, &QObject::destroyed, this, &Library::_onrootScriptPackageDestroyed);
        _rootScriptPackage = nullptr;
        delete root;
    }
    _detailedTypeByUuid.clear();
    _detailedTypes.deleteAllItems();
}

void Library::_onrootPackageDestroyed(QObject*)
{
    _rootPackage = nullptr;
    Q_EMIT rootPackageChanged();
}

void Library::_onrootScriptPackageDestroyed(QObject*)
{
    _rootScriptPackage = nullptr;
    Q_EMIT rootScriptPackageChanged();
}

void Library::_onrequirementRootPackageDestroyed(QObject*)
{
    _requirementRootPackage = nullptr;
    Q_EMIT requirementRootPackageChanged();
}

// --- Uuids --------------------------------------------------------------------------------------

QString Library::_generateUUID(const QString& wishedUuid, bool trim, const std::function<bool(const QString&)>& isTaken)
{
    QString candidate = trim ? wishedUuid.trimmed() : wishedUuid;
    if (candidate.isEmpty())
        candidate = ArbeloUtils::generateUUID();
    while (isTaken(candidate))
        candidate = ArbeloUtils::generateUUID();
    return candidate;
}

QString Library::generatePackageOrClassUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, false, [this](const QString& uuid) {
        return _classByUuid.contains(uuid) || _packageByUuid.contains(uuid);
    });
}

QString Library::_generateScriptPackageOrScriptUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, false, [this](const QString& uuid) {
        return _scriptByUuid.contains(uuid) || _scriptPackageByUuid.contains(uuid);
    });
}

QString Library::_generateScriptUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, true, [this](const QString& uuid) { return _scriptByUuid.contains(uuid); });
}

QString Library::_generatePackageOrRequirementUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, false, [this](const QString& uuid) { return _requirementByUuid.contains(uuid); });
}

QString Library::_generateSnippetUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, true, [this](const QString& uuid) { return _snippetByUuid.contains(uuid); });
}

QString Library::generateDetailedTypeUUID(const QString& wishedUuid) const
{
    return _generateUUID(wishedUuid, false, [this](const QString& uuid) { return _detailedTypeByUuid.contains(uuid); });
}

bool Library::hasPackageOrClassWithUUID(const QString& uuid) const
{
    return !uuid.isEmpty() && (_classByUuid.contains(uuid) || _packageByUuid.contains(uuid));
}

// --- Packages -----------------------------------------------------------------------------------

namespace {
// Walks a package path from start: each non-empty part goes down to the child package of that
// name; an empty part is skipped with a warning.
template <typename P>
P* walkPackagePath(const QString& path, P* start)
{
    if (path.isEmpty() || !start)
        return nullptr;
    P* current = start;
    for (const QString& part : path.split(separator())) {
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
} // namespace

Package* Library::getPackageWithPath(const QString& path, Package* start) const
{
    return walkPackagePath(path, start ? start : _rootPackage);
}

Package* Library::getPackageWithUUID(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _packageByUuid.value(uuid);
}

bool Library::packageExists(const QString& path) const
{
    return getPackageWithPath(path) != nullptr;
}

bool Library::packageHasClasses(const QString& path) const
{
    for (Class* systemClass : _classes.toList()) {
        if (systemClass && systemClass->package() == path)
            return true;
    }
    return false;
}

bool Library::isPackageNameAlreadyUsedIn(const QString& packagePath, const QString& packageName) const
{
    if (PackageOrElement::cleanName(packageName).isEmpty())
        return false;
    return getPackageWithPath(PackageOrElement::buildFullyQualifiedName(packagePath, packageName)) != nullptr;
}

Package* Library::createPackage(const QString& type, const QString& wishedUuid)
{
    const QString uuid = generatePackageOrClassUUID(wishedUuid);
    ArbeloClassPlugin* plugin = PluginManager::instance()->getClassPluginForType(type);
    Q_ASSERT(plugin);
    Package* package = plugin ? plugin->createPackage(uuid) : nullptr;
    Q_ASSERT(package);
    return package;
}

void Library::_registerPackage(Package* package)
{
    Q_ASSERT(package && !package->uuid().isEmpty());
    _packageByUuid.insert(package->uuid(), package);
    _packages.appendRow(package);
}

Package* Library::_getOrCreatePackage(const QString& path)
{
    if (path.isEmpty() || !_rootPackage)
        return nullptr;
    Package* current = nullptr;
    for (const QString& part : path.split(separator())) {
        if (part.isEmpty()) {
            qWarning() << "Empty sub-package package in :" << path << "; ignore it";
            continue;
        }
        Package* parentPackage = current ? current : _rootPackage;
        Package* child = parentPackage->getPackageWithName(part);
        if (!child) {
            child = new Package(ReservedClassType::OMB_CLASS, generatePackageOrClassUUID(QString()), part, nullptr);
            _registerPackage(child);
            parentPackage->addPackageOrClass(child);
        }
        current = child;
    }
    return current;
}

void Library::addPackage(Package* package)
{
    Q_ASSERT(_rootPackage && package);
    if (!_rootPackage || !package)
        return;
    _registerPackage(package);
    Package* parentPackage = package->package().isEmpty() ? nullptr : _getOrCreatePackage(package->package());
    (parentPackage ? parentPackage : _rootPackage)->addPackageOrClass(package);
}

void Library::addPackages(const QList<Package*>& packages)
{
    for (Package* package : packages)
        addPackage(package);
}

Package* Library::addPackage(const QString& path)
{
    return path.isEmpty() ? nullptr : _getOrCreatePackage(path);
}

void Library::addPackages(const QSet<QString>& paths)
{
    for (const QString& path : paths) {
        if (!path.isEmpty())
            _getOrCreatePackage(path);
    }
}

bool Library::removePackageWithUUID(const QString& uuid)
{
    Package* package = getPackageWithUUID(uuid);
    if (!package) {
        qWarning() << "Package with UUID" << uuid << "doesn't exist";
        return false;
    }
    if (!SystemDocumentHandler::instance()->canDeletePackage(package)) {
        qWarning() << "Can not delete package" << package->fullyQualifiedName();
        return false;
    }
    return _removePackage(package);
}

bool Library::tryRemoveEmptyPackage(Package* package)
{
    Q_ASSERT(package);
    // The root is never removed: the library would have no class tree left.
    if (!package || package == _rootPackage || !package->isEmpty())
        return false;
    return _removePackage(package);
}

bool Library::_removePackage(Package* package)
{
    if (!package)
        return false;
    const QList<PackageOrClass*> children = package->children().toList();
    for (PackageOrClass* child : children) {
        if (auto* subPackage = qobject_cast<Package*>(child))
            _removePackage(subPackage);
        else if (auto* systemClass = qobject_cast<Class*>(child))
            _unregisterClass(systemClass);
    }
    if (Package* parentPackage = package->parentPackage())
        parentPackage->removePackageOrClass(package, false);
    _packageByUuid.remove(package->uuid());
    _packages.remove(package);
    delete package;
    return true;
}

void Library::movePackageOrClassToPackage(const QString& newPackagePath, PackageOrClass* packageOrClass)
{
    Q_ASSERT(packageOrClass);
    Package* oldParent = packageOrClass ? packageOrClass->parentPackage() : nullptr;
    Q_ASSERT(oldParent);
    if (!oldParent || oldParent->fullyQualifiedName() == newPackagePath)
        return;
    // A package cannot go below itself.
    if (s_isPathInside(newPackagePath, packageOrClass)) {
        qWarning() << "Can not move package" << packageOrClass->fullyQualifiedName() << "into itself";
        return;
    }
    Package* newParent = newPackagePath.isEmpty() ? _rootPackage : _getOrCreatePackage(newPackagePath);
    Q_ASSERT(newParent);
    if (!newParent)
        return;
    oldParent->removePackageOrClass(packageOrClass, false);
    newParent->addPackageOrClass(packageOrClass);
}

// --- Classes ------------------------------------------------------------------------------------

Class* Library::getClassWithUUID(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _classByUuid.value(uuid);
}

Class* Library::getClassWithPackageAndName(const QString& packagePath, const QString& className) const
{
    if (className.isEmpty())
        return nullptr;
    Package* package = packagePath.isEmpty() ? _rootPackage : getPackageWithPath(packagePath);
    return package ? package->getClassWithName(className) : nullptr;
}

bool Library::isClassNameAlreadyUsedIn(const QString& packagePath, const QString& className) const
{
    return getClassWithPackageAndName(packagePath, className) != nullptr;
}

QString Library::generateValidClassName(const QString& packagePath, const QString& className) const
{
    const QString cleaned = ArbeloUtils::cleanPackageOrClassName(className);
    Q_ASSERT(!cleaned.isEmpty());
    if (cleaned.isEmpty())
        return cleaned;
    Package* package = packagePath.isEmpty() ? _rootPackage : getPackageWithPath(packagePath);
    if (!package)
        return cleaned;
    return s_generateFreeName(cleaned, [package](const QString& name) { return package->isClassNameAlreadyUsed(name); });
}

QString Library::buildFullQualifiedName(const QString& packagePath, const QString& name) const
{
    return packagePath.isEmpty() ? name : packagePath + separator() + name;
}

Class* Library::createClass(const QString& type, const QString& wishedUuid)
{
    const QString uuid = generatePackageOrClassUUID(wishedUuid);
    ArbeloClassPlugin* plugin = PluginManager::instance()->getClassPluginForType(type);
    Q_ASSERT(plugin);
    Class* systemClass = plugin ? plugin->createClass(uuid) : nullptr;
    Q_ASSERT(systemClass);
    return systemClass;
}

Class* Library::createClassFromRuvideviDefinition(const QJsonObject& definition, bool flag)
{
    Class* systemClass = createClass(ReservedClassType::OMB_CLASS, QString());
    if (systemClass)
        systemClass->initFromRuvideviDefinition(definition, flag, nullptr, QString());
    return systemClass;
}

Class* Library::createClassFromJson(const QString& uuid, const QString& filePath)
{
    Q_ASSERT(!uuid.isEmpty());
    bool ok = false;
    QString error;
    QFile file(filePath);
    const QByteArray content = ZkUtils::getContentOfUnsafeFileAsUTF8(file, &ok, &error);
    if (!ok) {
        qWarning() << "Failed to open file " << filePath << error;
        return nullptr;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "Failed to parse JSON" << parseError.errorString();
        return nullptr;
    }
    QString type = document.object().value(PackageOrClass::JSON_KEY_PLUGIN).toString();
    if (!PluginManager::instance()->isClassPluginKnownForType(type)) {
        qWarning() << "Unknown class plugin type" << type << ". Class will be interpreted with plugin"
                   << ReservedClassType::OMB_CLASS;
        type = ReservedClassType::OMB_CLASS;
    }
    ArbeloClassPlugin* plugin = PluginManager::instance()->getClassPluginForType(type);
    Q_ASSERT(plugin);
    Class* systemClass = plugin ? plugin->createClass(uuid) : nullptr;
    if (systemClass)
        systemClass->initFromJsonObject(document.object(), nullptr, QString());
    return systemClass;
}

void Library::_registerClass(Class* systemClass)
{
    Q_ASSERT(systemClass && !systemClass->uuid().isEmpty());
    _classByUuid.insert(systemClass->uuid(), systemClass);
    _classes.appendRow(systemClass);
}

void Library::_unregisterClass(Class* systemClass)
{
    if (_classByUuid.value(systemClass->uuid()) == systemClass)
        _classByUuid.remove(systemClass->uuid());
    _classes.remove(systemClass);
}

void Library::addClass(Class* newClass)
{
    Q_ASSERT(_rootPackage && newClass && !newClass->uuid().isEmpty());
    if (!_rootPackage || !newClass)
        return;
    _registerClass(newClass);
    Package* parentPackage = newClass->package().isEmpty() ? nullptr : _getOrCreatePackage(newClass->package());
    (parentPackage ? parentPackage : _rootPackage)->addPackageOrClass(newClass);
}

void Library::addClasses(const QList<Class*>& classes)
{
    for (Class* systemClass : classes) {
        Q_ASSERT(systemClass);
        addClass(systemClass);
    }
}

bool Library::removeClass(Class* systemClass)
{
    Q_ASSERT(systemClass);
    if (!systemClass)
        return false;
    if (!SystemDocumentHandler::instance()->canDeleteClass(systemClass)) {
        qWarning() << "Can not delete class" << systemClass->fullyQualifiedName();
        return false;
    }
    _unregisterClass(systemClass);
    Package* parentPackage = systemClass->package().isEmpty() ? _rootPackage : getPackageWithPath(systemClass->package());
    if (!parentPackage) {
        qFatal("Class with UUID %s can't exist in our package tree structure without all its packages in it",
               qUtf8Printable(systemClass->uuid()));
        return false;
    }
    parentPackage->removePackageOrClass(systemClass, true);
    return true;
}

bool Library::removeClass(const QString& uuid)
{
    Q_ASSERT(_rootPackage);
    Class* systemClass = getClassWithUUID(uuid);
    if (!systemClass) {
        qWarning() << "Class with UUID" << uuid << "doesn't exist";
        return false;
    }
    return removeClass(systemClass);
}
