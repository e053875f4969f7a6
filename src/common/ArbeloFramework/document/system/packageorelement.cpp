/*
 * Keeps the names and tree of library packages and classes consistent, and reads and writes their
 * common JSON fields. Setters clean their input and signal only real changes; a change of name or
 * package path rebuilds the fully qualified name, and that signal makes child elements update
 * their own path, so a rename runs down the tree. Running-instance counts travel the other way,
 * from an element up through its parent packages. The QObject parent doubles as the parent
 * package, so attaching, detaching and deleting must go through the package methods that also
 * maintain the child list.
 */
#include "document/system/packageorelement.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QtDebug>

#include "document/system/class.h"
#include "document/system/documentsection.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

const QString PackageOrElement::SUB_PACKAGE_SEPARATOR = QStringLiteral("::");

// These keys are the saved format: exportToJsonObject writes most of them and initFromJsonObject
// reads them back, so changing a string makes existing documents lose that field on load.
const QString PackageOrClass::JSON_KEY_UUID = QStringLiteral("uuid");
const QString PackageOrClass::JSON_KEY_PLUGIN = QStringLiteral("plugin");
const QString PackageOrClass::JSON_KEY_CLASSNAME = QStringLiteral("className");
const QString PackageOrClass::JSON_KEY_PACKAGE = QStringLiteral("package");
const QString PackageOrClass::JSON_KEY_DESCRIPTION = QStringLiteral("description");
const QString PackageOrClass::JSON_KEY_VERSION = QStringLiteral("version");
const QString PackageOrClass::JSON_KEY_COLOR = QStringLiteral("color");
const QString PackageOrClass::JSON_KEY_ICON = QStringLiteral("icon");
const QString PackageOrClass::JSON_KEY_IS_PACKAGE = QStringLiteral("isPackage");
const QString PackageOrClass::JSON_KEY_DEFINITION = QStringLiteral("definition");
// This key and the next two belong inside the "definition" object, which is why "package" can
// appear here as well as at the top level.
const QString PackageOrClass::JSON_KEY_DEFINITION_CLASS = QStringLiteral("class");
const QString PackageOrClass::JSON_KEY_DEFINITION_PACKAGE = QStringLiteral("package");
const QString PackageOrClass::JSON_KEY_DEFINITION_NAME = QStringLiteral("name");

const QUrl PackageOrClass::CLASS_EMPTY_BLOCK_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/Blocks/EmptyBlock.qml"));
const QUrl PackageOrClass::CLASS_DESCRIPTION_BLOCK_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/Blocks/DescriptionBlock.qml"));
const QUrl PackageOrClass::CLASS_RICH_TEXT_AREA_BLOCK_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/Blocks/RichTextAreaBlock.qml"));
const QUrl PackageOrClass::CLASS_EMPTY_BLOCK_ENTRY_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/BlockEntries/EmptyBlockEntry.qml"));
const QUrl PackageOrClass::CLASS_DESCRIPTION_BLOCK_ENTRY_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/BlockEntries/DescriptionBlockEntry.qml"));

const QString Package::FALLBACK_NAME = QStringLiteral("Unnamed package");

// --- PackageOrElement ---------------------------------------------------------------------------

PackageOrElement::PackageOrElement(const QString& uuid, bool isPackage, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _isPackage(isPackage)
{
    // Elements can exist without a QObject parent, for example after removePackageOrClass.
    // Explicit C++ ownership stops the QML engine from garbage collecting such an element once it
    // has been handed to a script.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QString PackageOrElement::_cleanName(const QString& name) const
{
    return cleanName(name);
}

// The comparison uses the cleaned text, so two spellings that clean to the same name cause no
// second signal.
void PackageOrElement::setname(const QString& name)
{
    const QString cleaned = _cleanName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

void PackageOrElement::setuuid(const QString& uuid)
{
    if (uuid == _uuid)
        return;
    _uuid = uuid;
    Q_EMIT uuidChanged();
}

void PackageOrElement::setpackage(const QString& package)
{
    const QString cleaned = cleanPackage(package);
    if (cleaned == _package)
        return;
    _package = cleaned;
    Q_EMIT packageChanged();
}

// Emitting only on a real change ends the cascade through child elements as soon as a name stays
// the same.
void PackageOrElement::_setfullyQualifiedName(const QString& fullyQualifiedName)
{
    if (fullyQualifiedName == _fullyQualifiedName)
        return;
    _fullyQualifiedName = fullyQualifiedName;
    Q_EMIT fullyQualifiedNameChanged();
}

// Counts separators, so "a" has depth 0 and "a::b::C" has depth 2.
int PackageOrElement::depth() const
{
    return int(_fullyQualifiedName.count(SUB_PACKAGE_SEPARATOR));
}

QString PackageOrElement::cleanName(const QString& name)
{
    return ArbeloUtils::cleanPackageOrClassName(name);
}

// Cleans each piece on its own so that the separators survive, and drops empty pieces: "::a::::b"
// splits into "", "a", "", "b" and comes back as "a::b".
QString PackageOrElement::cleanPackage(const QString& package)
{
    if (package.isEmpty())
        return package;
    QStringList pieces;
    for (const QString& piece : package.split(SUB_PACKAGE_SEPARATOR)) {
        if (!piece.isEmpty())
            pieces.append(cleanName(piece));
    }
    return pieces.join(SUB_PACKAGE_SEPARATOR);
}

// Entry point for raw text. The underscore variant joins its arguments as they are and expects
// them to be clean already.
QString PackageOrElement::buildFullyQualifiedName(const QString& package, const QString& name)
{
    return _buildFullyQualifiedName(cleanPackage(package), cleanName(name));
}

// An empty package means top level, so the name is returned without a leading separator. The name
// itself must not be empty.
QString PackageOrElement::_buildFullyQualifiedName(const QString& package, const QString& name)
{
    Q_ASSERT(!name.isEmpty());
    if (package.isEmpty())
        return name;
    return package + SUB_PACKAGE_SEPARATOR + name;
}

QStringList PackageOrElement::getParts(const QString& fullyQualifiedName)
{
    Q_ASSERT(!fullyQualifiedName.isEmpty());
    return fullyQualifiedName.split(SUB_PACKAGE_SEPARATOR);
}

// The last piece is the name and the rest is the package: "a::b::C" gives {"a::b", "C"}, while "C"
// gives {"", "C"}. takeLast is valid because split returns at least one piece.
QPair<QString, QString> PackageOrElement::getPackageAndName(const QString& fullyQualifiedName)
{
    QStringList parts = getParts(fullyQualifiedName);
    const QString name = parts.takeLast();
    return {parts.join(SUB_PACKAGE_SEPARATOR), name};
}

// --- PackageOrClass -----------------------------------------------------------------------------

PackageOrClass::PackageOrClass(const QString& plugin, const QString& uuid, bool isPackage,
                               SystemDocumentIcon::Value icon, QObject* parent)
    : PackageOrElement(uuid, isPackage, parent)
    , _plugin(plugin)
{
    _color = DEFAULT_COLOR;
    _icon = icon;
    // With these two connections, setname and setpackage need not touch the qualified name
    // themselves. They are made in this constructor, so a derived constructor that calls setname
    // already gets the name rebuilt.
    connect(this, &PackageOrElement::nameChanged, this, &PackageOrClass::_updateFullyQualifiedName);
    connect(this, &PackageOrElement::packageChanged, this, &PackageOrClass::_updateFullyQualifiedName);
}

// There is no separate parent field. The result is null if the element has no QObject parent or if
// that parent is not a Package.
Package* PackageOrClass::parentPackage() const
{
    return qobject_cast<Package*>(parent());
}

// Moves the element in the object tree and switches which package it listens to. It does not touch
// the child list of either package; addPackageOrClass and removePackageOrClass do that.
void PackageOrClass::setParentPackage(Package* package)
{
    Package* old = parentPackage();
    if (package == old)
        return;
    // Without this disconnect, an element that leaves a package and later returns to it would be
    // connected twice.
    if (old)
        disconnect(old, &PackageOrElement::fullyQualifiedNameChanged, this,
                   &PackageOrClass::_onParentFullyQualifiedNameChanged);
    // The new parent has to be in place before setpackage runs, because that call triggers
    // _updateFullyQualifiedName, which reads parentPackage().
    setParent(package);
    if (package) {
        connect(package, &PackageOrElement::fullyQualifiedNameChanged, this,
                &PackageOrClass::_onParentFullyQualifiedNameChanged);
        // Runs only for a non-null parent, so a detached element keeps its last path. A class
        // "a::b::C" taken out of its package still has package "a::b" and the same qualified name.
        setpackage(package->fullyQualifiedName());
    }
    Q_EMIT parentPackageChanged();
}

// One step of the rename cascade. If package "a" becomes "b", its child package "a::c" gets path
// "b" and turns into "b::c", and that signal in turn makes a class D inside it "b::c::D".
void PackageOrClass::_onParentFullyQualifiedNameChanged()
{
    if (Package* package = parentPackage())
        setpackage(package->fullyQualifiedName());
}

// The parent package, if there is one, decides the prefix; the element's own package text counts
// only when it has no parent. An unnamed parent is the root and adds no prefix, so its children
// are top level. With an empty name, the previous qualified name is left as it was.
void PackageOrClass::_updateFullyQualifiedName()
{
    if (name().isEmpty())
        return; // a root package, or an element not named yet
    QString prefix;
    if (Package* parentPkg = parentPackage()) {
        if (!parentPkg->name().isEmpty())
            prefix = parentPkg->fullyQualifiedName();
    } else if (!package().isEmpty()) {
        prefix = package();
    }
    _setfullyQualifiedName(_buildFullyQualifiedName(prefix, name()));
}

// Requires a package, so a top-level class with the same qualified name does not count.
bool PackageOrClass::isRuvideviRootPackage() const
{
    return isPackage() && fullyQualifiedName() == ReservedAgentAndToolFamilies::RUVIDEVI_PACKAGE;
}

bool PackageOrClass::isRuvideviPackageOrClass() const
{
    // The separator is part of the prefix so that a package whose name merely begins with the same
    // letters does not match. The string is built once, on the first call.
    static const QString prefix = ReservedAgentAndToolFamilies::RUVIDEVI_PACKAGE + SUB_PACKAGE_SEPARATOR;
    return isRuvideviRootPackage() || fullyQualifiedName().startsWith(prefix);
}

// Counts running instances for this element and everything below it. Starting an instance of a
// class in "a::b" adds one to the class, to b, to a and to the root above them, so each start
// needs exactly one matching decrement on the same element.
void PackageOrClass::incrementRunningClassInstances()
{
    ++_runningClassInstancesCounter;
    if (Package* package = parentPackage())
        package->incrementRunningClassInstances();
    _updateRunningFlag();
}

void PackageOrClass::decrementRunningClassInstances()
{
    Q_ASSERT(_runningClassInstancesCounter > 0);
    // Leaving here, before the parent is called, keeps an unmatched decrement from lowering the
    // counts of the ancestors, which may still have other instances running.
    if (_runningClassInstancesCounter <= 0)
        return;
    --_runningClassInstancesCounter;
    if (Package* package = parentPackage())
        package->decrementRunningClassInstances();
    _updateRunningFlag();
}

// The flag is derived from the counter: with two instances running, the first stop takes the
// counter from 2 to 1 and the flag stays true; the second takes it to 0 and clears it.
void PackageOrClass::_updateRunningFlag()
{
    sethasRunningClassInstances(_runningClassInstancesCounter > 0);
}

// Builds a new section object on every call, so callers should not expect the same pointer twice.
// The literal "description" is also what getSectionBlockUrl compares block->section() with, so the
// two must change together.
QList<DocumentSection*> PackageOrClass::getSections()
{
    auto* section = new DocumentSingleTextSection(QStringLiteral("description"), this, this, QStringLiteral("description"));
    section->settitle(tr("Description"));
    return {section};
}

// The empty block is tested first and wins if a block passes both casts. A kind of block not
// handled here gives an empty URL.
QUrl PackageOrClass::getSectionBlockUrl(DocumentSectionBlock* block) const
{
    Q_ASSERT(block);
    if (qobject_cast<DocumentSectionEmptyBlock*>(block))
        return CLASS_EMPTY_BLOCK_URL;
    if (qobject_cast<DocumentSectionTextBlock*>(block))
        return block->section() == QLatin1String("description") ? CLASS_DESCRIPTION_BLOCK_URL
                                                                 : CLASS_RICH_TEXT_AREA_BLOCK_URL;
    return {};
}

// Unlike getSectionBlockUrl, this uses one entry component for text blocks whatever section they
// belong to.
QUrl PackageOrClass::getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block) const
{
    Q_ASSERT(block);
    if (qobject_cast<DocumentSectionEmptyBlock*>(block))
        return CLASS_EMPTY_BLOCK_ENTRY_URL;
    if (qobject_cast<DocumentSectionTextBlock*>(block))
        return CLASS_DESCRIPTION_BLOCK_ENTRY_URL;
    return {};
}

QJsonObject PackageOrClass::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_UUID, uuid());
    json.insert(JSON_KEY_PLUGIN, _plugin);
    // Colour and icon are stored as their enum numbers, so renumbering either enum changes the
    // meaning of documents already saved.
    json.insert(JSON_KEY_COLOR, int(color()));
    json.insert(JSON_KEY_ICON, int(icon()));
    json.insert(JSON_KEY_CLASSNAME, name());
    json.insert(JSON_KEY_PACKAGE, package());
    json.insert(JSON_KEY_DESCRIPTION, description());
    json.insert(JSON_KEY_VERSION, version());
    return json;
}

// Loads leniently: a bad value is replaced or skipped and loading goes on. errors may be null, in
// which case the same repairs happen without being reported; path is the JSON location used as
// prefix in the messages.
void PackageOrClass::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    using namespace JsonMessages;
    // 1. uuid, only for an element that has none yet.
    if (uuid().isEmpty() && json.contains(JSON_KEY_UUID)) {
        const QString value = json.value(JSON_KEY_UUID).toString();
        if (!value.isEmpty())
            _setuuidSilently(value);
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 can not be empty").arg(path, JSON_KEY_UUID));
    }

    // 2. Name, from "className" or else from an agent definition.
    QString newName;
    // Remembered because it decides two things: where the name comes from, and further down
    // whether description and version are read at all. The test is for the key, so a "className"
    // of the wrong type still blocks the fallback to "definition".
    const bool hasClassName = json.contains(JSON_KEY_CLASSNAME);
    if (hasClassName) {
        const QJsonValue value = json.value(JSON_KEY_CLASSNAME);
        const QString key = JsonPath::key(path, JSON_KEY_CLASSNAME);
        if (value.isString()) {
            newName = cleanName(value.toString());
            // A difference between the raw and the cleaned text is how forbidden characters are
            // detected. The message shows whitespace escaped, since a tab or line break would
            // otherwise be invisible to the user.
            if (errors && newName != value.toString())
                JsonPath::report(errors, QString::fromLatin1(FORBIDDEN_CHARACTERS)
                                             .arg(key, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), newName));
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(key));
        }
    } else if (json.contains(JSON_KEY_DEFINITION)) {
        // No type checks are needed in this chain: Qt returns an empty object or an empty string
        // for a missing key or a wrong type, and the fallback name below covers the empty result.
        const QString value = json.value(JSON_KEY_DEFINITION).toObject().value(JSON_KEY_DEFINITION_CLASS).toString();
        newName = cleanName(value);
        if (errors && newName != value)
            JsonPath::report(errors, QStringLiteral("%1.%2.%3 contains forbidden characters. Value '%4' is replaced by '%5'")
                                         .arg(path, JSON_KEY_DEFINITION, JSON_KEY_DEFINITION_CLASS,
                                              ArbeloUtils::escapeNonSpaceWhitespaces(value), newName));
    }
    // Catches a missing name, a wrong type and text that cleans to nothing. With "className": 5
    // the list gets two messages, first that the value must be a string and then the one naming
    // the fallback.
    if (newName.isEmpty()) {
        newName = isPackage() ? Package::FALLBACK_NAME : Class::FALLBACK_NAME;
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(NO_NAME).arg(path, newName));
    }
    setname(newName);

    // 3. Package path.
    if (json.contains(JSON_KEY_PACKAGE)) {
        const QJsonValue value = json.value(JSON_KEY_PACKAGE);
        const QString key = JsonPath::key(path, JSON_KEY_PACKAGE);
        if (value.isString()) {
            // setpackage cleans the text itself, so comparing package() with the input afterwards
            // shows whether something was altered. "a::::b" is stored as "a::b" and reported.
            setpackage(value.toString());
            if (errors && package() != value.toString())
                JsonPath::report(errors, QString::fromLatin1(ILLFORMED)
                                             .arg(key, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), package()));
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(key));
        }
    } else if (json.contains(JSON_KEY_DEFINITION)) {
        const QString value = json.value(JSON_KEY_DEFINITION).toObject().value(JSON_KEY_DEFINITION_PACKAGE).toString();
        setpackage(value);
        if (errors && package() != value)
            JsonPath::report(errors, QStringLiteral("%1.%2.%3 is illformed. Value '%4' is replaced by '%5'")
                                         .arg(path, JSON_KEY_DEFINITION, JSON_KEY_DEFINITION_PACKAGE, value, package()));
    }

    // 4. Colour: one of the palette, else grey, without a message.
    if (json.contains(JSON_KEY_COLOR)) {
        // A value that is not an integer reads as 0 and then goes through the same palette check
        // as other numbers.
        const int value = json.value(JSON_KEY_COLOR).toInt(0);
        const bool known = SystemDocumentHandler::instance()->defaultColorPalette()->containsEnumValue(value);
        setcolor(known ? static_cast<SystemDocumentColor::Value>(value) : SystemDocumentColor::GREY);
    }

    // 5. Icon, unchecked.
    if (json.contains(JSON_KEY_ICON))
        seticon(static_cast<SystemDocumentIcon::Value>(json.value(JSON_KEY_ICON).toInt(0)));

    // 6. Description and version of library elements.
    if (hasClassName) {
        if (json.contains(JSON_KEY_DESCRIPTION)) {
            const QJsonValue value = json.value(JSON_KEY_DESCRIPTION);
            if (value.isString()) {
                const QString html = ArbeloUtils::ensureHtmlDescription(value.toString());
                // If the conversion to HTML changed the text, the element no longer equals what
                // was loaded. The document is flagged because this change did not come from an
                // undoable edit.
                if (html != value.toString())
                    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
                setdescription(html);
            } else if (errors) {
                JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_DESCRIPTION));
            }
        }
        if (json.contains(JSON_KEY_VERSION)) {
            const QJsonValue value = json.value(JSON_KEY_VERSION);
            if (value.isString())
                setversion(value.toString());
            else if (errors)
                JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_VERSION));
        }
    }
}

// --- Package ------------------------------------------------------------------------------------

Package::Package(const QString& plugin, const QString& uuid, QObject* parent)
    : Package(plugin, uuid, QString(), parent)
{
}

// The root package is the one with an empty name; the constructor without a name argument creates
// it this way.
Package::Package(const QString& plugin, const QString& uuid, const QString& name, QObject* parent)
    : PackageOrClass(plugin, uuid, true, DEFAULT_ICON, parent)
{
    setname(name);
    connect(this, &PackageOrElement::packageChanged, this, &PackageOrClass::isRuvideviRootPackageChanged);
}

Package::~Package()
{
    // Must run before the QObject destructor, which deletes remaining children. clear() detaches
    // immutable classes first, so they survive the package.
    clear();
}

void Package::addPackageOrClass(PackageOrClass* packageOrClass)
{
    Q_ASSERT(packageOrClass);
    if (!packageOrClass)
        return;
    // Parent and path are set before the row appears, so a view reacting to the new row or to the
    // signal already sees the final qualified name.
    packageOrClass->setParentPackage(this);
    _packagesAndClasses.appendRow(packageOrClass);
    Q_EMIT packageOrClassAdded(packageOrClass);
}

// Unless deleteIt is true, the element is left without a QObject parent and the caller becomes
// responsible for it. The signal is sent before any deletion, so receivers still get a valid
// pointer.
bool Package::removePackageOrClass(PackageOrClass* packageOrClass, bool deleteIt)
{
    if (!packageOrClass)
        return false;
    packageOrClass->setParentPackage(nullptr);
    _packagesAndClasses.remove(packageOrClass);
    Q_EMIT packageOrClassRemoved(packageOrClass);
    if (deleteIt)
        delete packageOrClass;
    return true;
}

// Treats three kinds of children differently: sub-packages are deleted, which clears them
// recursively through their destructor; immutable classes are only detached and live on; other
// classes are deleted.
void Package::clear()
{
    // Works on a copy of the list because the loop removes entries from the model.
    const QList<PackageOrClass*> children = _packagesAndClasses.toList();
    for (PackageOrClass* child : children) {
        if (!child)
            continue;
        if (child->isPackage()) {
            _packagesAndClasses.remove(child);
            child->setParentPackage(nullptr);
            Q_EMIT packageOrClassRemoved(child);
            delete child;
        } else if (child->immutable()) {
            // Detaching keeps the QObject destructor from deleting this class along with the
            // package. Its row goes with the final clear() below.
            child->setParent(nullptr);
        } else {
            _packagesAndClasses.remove(child);
            delete child;
        }
    }
    _packagesAndClasses.clear();
}

// False only for a non-empty package with no version, no description, colour value 0 and the
// ICON_PACKAGE icon. An empty package returns true whatever its other fields hold.
bool Package::needsToBeSaved() const
{
    return isEmpty() || !version().isEmpty() || !description().isEmpty() || color() != 0
           || icon() != SystemDocumentIcon::ICON_PACKAGE;
}

// Looks at direct children only, and packages are ignored: a class "X" and a sub-package "X" can
// sit side by side without either counting as a clash.
bool Package::isClassNameAlreadyUsed(const QString& name) const
{
    for (PackageOrClass* child : _packagesAndClasses.toList()) {
        if (child && !child->isPackage() && child->name() == name)
            return true;
    }
    return false;
}

bool Package::isPackageNameAlreadyUsed(const QString& name) const
{
    for (PackageOrClass* child : _packagesAndClasses.toList()) {
        if (child && child->isPackage() && child->name() == name)
            return true;
    }
    return false;
}

Class* Package::getClassWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (PackageOrClass* child : _packagesAndClasses.toList()) {
        if (child && !child->isPackage() && child->name() == name)
            return qobject_cast<Class*>(child);
    }
    return nullptr;
}

Package* Package::getPackageWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (PackageOrClass* child : _packagesAndClasses.toList()) {
        if (child && child->isPackage() && child->name() == name)
            return qobject_cast<Package*>(child);
    }
    return nullptr;
}

// Gives "a::b::c" for a package "c" under "a::b", just "c" under the unnamed root, and an empty
// string for the root itself. A named package is expected to have a parent.
QString Package::_fullPackagePath() const
{
    if (name().isEmpty())
        return {};
    Package* parentPkg = parentPackage();
    Q_ASSERT(parentPkg);
    if (parentPkg && !parentPkg->name().isEmpty())
        return parentPkg->fullyQualifiedName() + SUB_PACKAGE_SEPARATOR + name();
    return name();
}

QJsonObject Package::exportToJsonObject() const
{
    QJsonObject json = PackageOrClass::exportToJsonObject();
    // The base export does not write this key, so it is what tells a saved package from a saved
    // class.
    json.insert(JSON_KEY_IS_PACKAGE, true);
    return json;
}

void Package::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    PackageOrClass::initFromJsonObject(json, errors, path);
    if (errors && json.contains(JSON_KEY_DEFINITION))
        JsonPath::report(errors, QStringLiteral("%1 ignored, cannot define custom definition for a package")
                                     .arg(JsonPath::key(path, JSON_KEY_DEFINITION)));
}
