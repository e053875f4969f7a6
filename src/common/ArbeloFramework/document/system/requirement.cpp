/*
 * Keeps a tree of requirement packages and requirements, converts its elements to and from JSON,
 * and sends test verdicts found in script reports to a remote service. A package lists its
 * children in order and is also their QObject parent, so adding, moving and removing a child must
 * keep the list, the parent link and the child's stored index in step. A changed name or path runs
 * down the tree through signals, each level rebuilding its own fully qualified name. Requirements
 * also form a graph of derivations, held as two mirrored lists, and listen to the reports of their
 * attached scripts.
 */
#include "document/system/requirement.h"

#include <QJSEngine>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QtDebug>
#include <functional>

#include "document/system/script.h"
#include "document/system/service.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "visure/visure.h"

// These strings are used both for writing and for reading, so changing one makes the value in
// already saved documents unreadable.
const QString PackageOrRequirement::JSON_KEY_UUID = QStringLiteral("uuid");
const QString PackageOrRequirement::JSON_KEY_PLUGIN = QStringLiteral("plugin");
const QString PackageOrRequirement::JSON_KEY_IMPORT_UUID = QStringLiteral("importUUID");
const QString PackageOrRequirement::JSON_KEY_NAME = QStringLiteral("name");
const QString PackageOrRequirement::JSON_KEY_PACKAGE = QStringLiteral("package");
const QString PackageOrRequirement::JSON_KEY_DESCRIPTION = QStringLiteral("description");
const QString PackageOrRequirement::JSON_KEY_DETAILED_DESCRIPTION = QStringLiteral("detailedDescription");
// Stands in when the name read from JSON is missing or empty after cleaning, so an element that
// was read always ends up with a name.
const QString RequirementPackage::FALLBACK_NAME = QStringLiteral("Unnamed package");
const QString RequirementPackage::JSON_KEY_IS_PACKAGE = QStringLiteral("isPackage");
const QString Requirement::FALLBACK_NAME = QStringLiteral("Unnamed requirement");
const QString Requirement::JSON_KEY_DERIVED_FROM = QStringLiteral("derivedFrom");
const QString Requirement::JSON_KEY_SCRIPTS = QStringLiteral("scripts");

// --- PackageOrRequirement -----------------------------------------------------------------------

PackageOrRequirement::PackageOrRequirement(const QString& plugin, const QString& uuid, bool isPackage, QObject* parent)
    : PackageOrElement(uuid, isPackage, parent)
{
    _plugin = plugin;
    // Name and path feed the fully qualified name, so a change of either rebuilds it. Since the
    // setters emit only on change, setting the same value again causes no work further down the
    // tree.
    connect(this, &PackageOrElement::nameChanged, this, &PackageOrRequirement::_updateFullyQualifiedName);
    connect(this, &PackageOrElement::packageChanged, this, &PackageOrRequirement::_updateFullyQualifiedName);
}

RequirementPackage* PackageOrRequirement::parentPackage() const
{
    // The QObject parent is the only record of the containing package. The cast gives null when
    // there is no parent or when it is some other kind of object.
    return qobject_cast<RequirementPackage*>(parent());
}

// Changes only the parent link, the signal connection, the path and the index. The rows in the
// lists of the old and the new package are the caller's task, and the child must already be in the
// new list, because its index is looked up there.
void PackageOrRequirement::setParentPackage(RequirementPackage* package)
{
    RequirementPackage* old = parentPackage();
    if (package == old)
        return;
    // Without this, renaming the former package would still trigger an update in an element that
    // has left it.
    if (old)
        disconnect(old, &PackageOrElement::fullyQualifiedNameChanged, this,
                   &PackageOrRequirement::_onParentFullyQualifiedNameChanged);
    setParent(package);
    if (package) {
        connect(package, &PackageOrElement::fullyQualifiedNameChanged, this,
                &PackageOrRequirement::_onParentFullyQualifiedNameChanged);
        // Passing null skips this block, so a detached element keeps its last path and index until
        // it is put into a package again.
        setpackage(package->fullyQualifiedName());
        setindexInParentPackage(package->children().indexOf(this));
    }
    Q_EMIT parentPackageChanged();
}

// One step of the rename cascade: the parent's new full name becomes this element's path, which
// emits packageChanged, which rebuilds this element's full name, which in turn notifies its own
// children.
void PackageOrRequirement::_onParentFullyQualifiedNameChanged()
{
    if (RequirementPackage* package = parentPackage())
        setpackage(package->fullyQualifiedName());
}

// Takes the prefix from the parent if there is one, otherwise from the element's own path. With
// parent "A::B" and name "Speed" the result is "A::B::Speed"; directly under the unnamed root it
// is just "Speed".
void PackageOrRequirement::_updateFullyQualifiedName()
{
    if (name().isEmpty())
        return; // the root, or an element not named yet
    QString prefix;
    if (RequirementPackage* parentPkg = parentPackage()) {
        if (!parentPkg->name().isEmpty())
            prefix = parentPkg->fullyQualifiedName();
    } else if (!package().isEmpty()) {
        // Covers an element that has a path but no parent yet, such as one read from JSON before
        // it is placed in the tree.
        prefix = package();
    }
    _setfullyQualifiedName(buildFullyQualifiedName(prefix, name()));
}

QJsonObject PackageOrRequirement::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_UUID, uuid());
    json.insert(JSON_KEY_PLUGIN, _plugin);
    json.insert(JSON_KEY_IMPORT_UUID, importUUID());
    json.insert(JSON_KEY_NAME, name());
    json.insert(JSON_KEY_PACKAGE, package());
    json.insert(JSON_KEY_DESCRIPTION, description());
    // An empty object is left out, so a reader must treat the key as optional.
    const QJsonObject detailed = _detailedDescriptionExportToJson();
    if (!detailed.isEmpty())
        json.insert(JSON_KEY_DETAILED_DESCRIPTION, detailed);
    return json;
}

// Fills the element from one JSON object and tolerates bad input: a wrong value is skipped or
// replaced and reading goes on. The errors list may be null; then nothing is reported and the path
// strings for the messages are not built.
void PackageOrRequirement::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                              const QString& path)
{
    using namespace JsonMessages;
    // A uuid given to the constructor wins over the one in the JSON. A value that is not a string
    // converts to an empty string and is therefore reported as empty.
    if (uuid().isEmpty() && json.contains(JSON_KEY_UUID)) {
        const QString value = json.value(JSON_KEY_UUID).toString();
        if (!value.isEmpty())
            _setuuidSilently(value);
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 can not be empty").arg(path, JSON_KEY_UUID));
    }
    QString newName = s_readCleanedName(json, JSON_KEY_NAME, &ArbeloUtils::cleanPackageOrClassName, errors,
                                        errors ? JsonPath::key(path, JSON_KEY_NAME) : QString());
    if (newName.isEmpty()) {
        newName = isPackage() ? RequirementPackage::FALLBACK_NAME : Requirement::FALLBACK_NAME;
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(NO_NAME).arg(path, newName));
    }
    setname(newName);
    // This path counts while the element has no parent; setParentPackage later overwrites it with
    // the full name of the package.
    if (json.contains(JSON_KEY_PACKAGE)) {
        const QJsonValue value = json.value(JSON_KEY_PACKAGE);
        const QString key = errors ? JsonPath::key(path, JSON_KEY_PACKAGE) : QString();
        if (value.isString()) {
            setpackage(value.toString());
            // The cleaned path is kept even when it differs from the text. For example "A::::B" is
            // stored as "A::B", and the difference is reported as ill-formed.
            if (errors && package() != value.toString())
                JsonPath::report(errors, QString::fromLatin1(ILLFORMED)
                                             .arg(key, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), package()));
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(key));
        }
    }
    if (json.contains(JSON_KEY_DESCRIPTION)) {
        const QJsonValue value = json.value(JSON_KEY_DESCRIPTION);
        if (value.isString()) {
            const QString html = ArbeloUtils::ensureHtmlDescription(value.toString());
            // If the stored HTML is not the text that was read, the document already differs from
            // its source with no undo step for it, so it is flagged.
            if (html != value.toString())
                SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
            setdescription(html);
        } else if (errors) {
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_DESCRIPTION));
        }
    }
    if (json.contains(JSON_KEY_IMPORT_UUID)) {
        const QJsonValue value = json.value(JSON_KEY_IMPORT_UUID);
        if (value.isString())
            setimportUUID(value.toString());
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_IMPORT_UUID));
    }
    if (json.contains(JSON_KEY_DETAILED_DESCRIPTION)) {
        const QString detailedPath = errors ? JsonPath::key(path, JSON_KEY_DETAILED_DESCRIPTION) : QString();
        const QJsonValue value = json.value(JSON_KEY_DETAILED_DESCRIPTION);
        if (value.isObject())
            _initDetailedDescriptionFromJsonObject(value.toObject(), errors, detailedPath);
        else if (errors)
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(detailedPath));
    }
}

// Reads path and name without building an element. Unlike initFromJsonObject it applies no
// fallback name: a missing or non-string value comes back as an empty string, which the caller has
// to handle.
QPair<QString, QString> PackageOrRequirement::getPackageAndNameFromJsonObject(const QJsonObject& json)
{
    const QJsonValue name = json.value(JSON_KEY_NAME);
    const QJsonValue package = json.value(JSON_KEY_PACKAGE);
    return {package.isString() ? cleanPackage(package.toString()) : QString(),
            name.isString() ? ArbeloUtils::cleanPackageOrClassName(name.toString()) : QString()};
}

QJsonObject PackageOrRequirement::_detailedDescriptionExportToJson() const
{
    // An empty result makes exportToJsonObject omit the detailed description.
    return {};
}

void PackageOrRequirement::_initDetailedDescriptionFromJsonObject(const QJsonObject&, QList<JsonDocumentError>*,
                                                                  const QString&)
{
}

// --- RequirementPackage -------------------------------------------------------------------------

RequirementPackage::RequirementPackage(const QString& plugin, const QString& uuid, QObject* parent)
    : PackageOrRequirement(plugin, uuid, true, parent)
{
}

RequirementPackage::~RequirementPackage()
{
    // The children are deleted here, while the list still exists. Left to the QObject destructor,
    // they would be deleted only after this class's members are gone.
    clear();
}

// Rewrites the stored index of the rows from "from" to "to", both included. The bounds are clamped
// to the list, so an empty list or a range past the end does nothing.
void RequirementPackage::_reindex(qsizetype from, qsizetype to)
{
    const QList<PackageOrRequirement*>& children = _packagesAndRequirements.toList();
    to = std::min<qsizetype>(to, children.size() - 1);
    for (qsizetype i = std::max<qsizetype>(from, 0); i <= to; ++i) {
        if (children.at(i))
            children.at(i)->setindexInParentPackage(i);
    }
}

void RequirementPackage::addPackageOrRequirement(PackageOrRequirement* child)
{
    Q_ASSERT(child);
    if (!child)
        return;
    // The row has to exist before setParentPackage runs, since that call looks up the child's
    // index in this list.
    _packagesAndRequirements.appendRow(child);
    child->setParentPackage(this);
    // Needed when this package was already the child's QObject parent: setParentPackage then
    // returns early without setting the index.
    child->setindexInParentPackage(_packagesAndRequirements.indexOf(child));
    Q_EMIT packageOrRequirementAdded(child);
}

void RequirementPackage::insertPackageOrRequirement(PackageOrRequirement* child, qsizetype index)
{
    Q_ASSERT(child && index >= 0 && index < _packagesAndRequirements.count());
    if (!child)
        return;
    _packagesAndRequirements.insertRow(int(index), child);
    child->setParentPackage(this);
    child->setindexInParentPackage(index);
    // The rows behind the new one have moved down by one. Inserting at 1 in a list of three leaves
    // the new child at 1 and renumbers rows 2 and 3.
    _reindex(index + 1, _packagesAndRequirements.count() - 1);
    Q_EMIT packageOrRequirementMoved();
    Q_EMIT packageOrRequirementAdded(child);
}

void RequirementPackage::movePackageOrRequirement(PackageOrRequirement* child, qsizetype index)
{
    const qsizetype current = _packagesAndRequirements.indexOf(child);
    Q_ASSERT(child && current >= 0 && index >= 0 && index < _packagesAndRequirements.count());
    // Asserts are compiled out of release builds; there, an unknown child or an index out of range
    // leaves the order as it is and emits nothing.
    if (current < 0 || index < 0 || index >= _packagesAndRequirements.count() || current == index)
        return;
    _packagesAndRequirements.moveRows(QModelIndex(), int(current), 1, QModelIndex(), int(index));
    // Only the rows between the old and the new position shift. A move between 1 and 4 renumbers
    // rows 1 to 4 and leaves the rest alone.
    _reindex(std::min(current, index), std::max(current, index));
    Q_EMIT packageOrRequirementMoved();
}

// Detaches the child and optionally deletes it. With deleteIt false the child is left without a
// QObject parent, so the caller must take over its ownership.
bool RequirementPackage::removePackageOrRequirement(PackageOrRequirement* child, bool deleteIt)
{
    if (!child)
        return false;
    const qsizetype position = _packagesAndRequirements.indexOf(child);
    // A child that has no row here is still detached and announced; clear() depends on this, as it
    // takes the row out first.
    if (position >= 0) {
        _packagesAndRequirements.remove(child);
        _reindex(position, _packagesAndRequirements.count() - 1);
    }
    child->setParentPackage(nullptr);
    // Emitted before the deletion so that receivers still get a live object, already detached from
    // this package.
    Q_EMIT packageOrRequirementRemoved(child);
    if (deleteIt)
        delete child;
    return true;
}

void RequirementPackage::clear()
{
    // Works on a copy, because the list shrinks during the loop. Deleting a sub-package runs its
    // destructor, which clears that package in the same way, so the whole subtree goes.
    const QList<PackageOrRequirement*> children = _packagesAndRequirements.toList();
    for (PackageOrRequirement* child : children) {
        if (!child)
            continue;
        // With the row already gone, removePackageOrRequirement skips renumbering the siblings,
        // which are about to be removed too.
        _packagesAndRequirements.remove(child);
        removePackageOrRequirement(child, true);
    }
    _packagesAndRequirements.clear();
}

// Looks at direct children only and needs an exact match. A requirement with the same name is
// passed over, and an empty name finds nothing.
RequirementPackage* RequirementPackage::getPackageWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (PackageOrRequirement* child : _packagesAndRequirements.toList()) {
        if (child && child->isPackage() && child->name() == name)
            return qobject_cast<RequirementPackage*>(child);
    }
    return nullptr;
}

Requirement* RequirementPackage::getRequirementWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (PackageOrRequirement* child : _packagesAndRequirements.toList()) {
        if (child && !child->isPackage() && child->name() == name)
            return qobject_cast<Requirement*>(child);
    }
    return nullptr;
}

QJsonObject RequirementPackage::exportToJsonObject() const
{
    QJsonObject json = PackageOrRequirement::exportToJsonObject();
    json.insert(JSON_KEY_IS_PACKAGE, true);
    return json;
}

// Writes the subtree as one flat array, each package directly followed by its contents; this
// package itself is not included. If it holds R1 and a package B with R2, the result is R1, B, R2.
// The nesting survives only in each element's package path.
QJsonArray RequirementPackage::exportChilrenToJsonArray() const
{
    QJsonArray array;
    for (PackageOrRequirement* child : _packagesAndRequirements.toList()) {
        if (!child)
            continue;
        array.append(child->exportToJsonObject());
        if (auto* package = qobject_cast<RequirementPackage*>(child)) {
            for (const QJsonValue& element : package->exportChilrenToJsonArray())
                array.append(element);
        }
    }
    return array;
}

// --- Requirement --------------------------------------------------------------------------------

Requirement::Requirement(const QString& plugin, const QString& uuid, QObject* parent)
    : PackageOrRequirement(plugin, uuid, false, parent)
{
}

// Other requirements hold plain pointers to this one in their derivation lists, so it must be
// taken out of both directions before it disappears.
Requirement::~Requirement()
{
    for (Requirement* origin : _derivedFrom.toList()) {
        if (origin)
            origin->_derivedInto.remove(this);
    }
    for (Requirement* derived : _derivedInto.toList()) {
        if (derived)
            derived->_derivedFrom.remove(this);
    }
    _derivedFrom.clear();
    _derivedInto.clear();
    _scripts.clear();
}

// A link is always stored on both sides: the origin in this requirement's list and this
// requirement in the origin's list. A duplicate is ignored, so that one call of removeDerivedFrom
// undoes the link completely.
void Requirement::addDerivedFrom(Requirement* requirement)
{
    Q_ASSERT(requirement);
    if (!requirement || _derivedFrom.toList().contains(requirement))
        return;
    _derivedFrom.appendRow(requirement);
    requirement->_derivedInto.appendRow(this);
}

void Requirement::removeDerivedFrom(Requirement* requirement)
{
    Q_ASSERT(requirement);
    if (!requirement || !_derivedFrom.toList().contains(requirement))
        return;
    _derivedFrom.remove(requirement);
    requirement->_derivedInto.remove(this);
}

namespace {
// Breadth-first search along one direction of the derivation links, chosen by the member function
// passed in. If R3 derives from R2 and R2 from R1, the search from R3 queues R2 and then finds R1.
// The start itself counts as reached only if a chain of links leads back to it.
bool requirementReaches(const Requirement* from, const Requirement* target,
                        QList<Requirement*> (Requirement::*links)() const)
{
    QSet<const Requirement*> visited{from};
    QList<const Requirement*> pending{from};
    while (!pending.isEmpty()) {
        const Requirement* current = pending.takeFirst();
        for (Requirement* next : (current->*links)()) {
            if (!next)
                continue;
            if (next == target)
                return true;
            // Queuing each requirement at most once makes the search end even when the links form
            // a cycle.
            if (!visited.contains(next)) {
                visited.insert(next);
                pending.append(next);
            }
        }
    }
    return false;
}
} // namespace

// True for indirect origins as well as direct ones; false for null.
bool Requirement::isDerivedFrom(Requirement* requirement) const
{
    return requirementReaches(this, requirement, &Requirement::derivedFromList);
}

bool Requirement::isDerivedInto(Requirement* requirement) const
{
    return requirementReaches(this, requirement, &Requirement::derivedIntoList);
}

// Returns the uuids of the directly derived requirements only; isDerivedInto is the method that
// follows longer chains.
QStringList Requirement::getAllDerivedInto() const
{
    QStringList uuids;
    for (Requirement* derived : _derivedInto.toList()) {
        if (derived)
            uuids.append(derived->uuid());
    }
    return uuids;
}

void Requirement::addScript(Script* script)
{
    Q_ASSERT(script);
    // Refusing a second entry also prevents a second connection, which would send every verdict of
    // a report twice.
    if (!script || _scripts.toList().contains(script))
        return;
    connect(script, &Script::scriptReportAdded, this, &Requirement::_onScriptReportAdded);
    _scripts.appendRow(script);
}

void Requirement::removeScript(Script* script)
{
    Q_ASSERT(script);
    if (!script || !_scripts.toList().contains(script))
        return;
    disconnect(script, &Script::scriptReportAdded, this, &Requirement::_onScriptReportAdded);
    _scripts.remove(script);
}

bool Requirement::hasScript(Script* script) const
{
    return _scripts.toList().contains(script);
}

QJsonObject Requirement::exportToJsonObject() const
{
    QJsonObject json = PackageOrRequirement::exportToJsonObject();
    // Origins and scripts are written as uuids, not as nested objects, and each key is left out
    // when its list is empty.
    if (!_derivedFrom.isEmpty()) {
        QJsonArray uuids;
        for (Requirement* origin : _derivedFrom.toList())
            if (origin)
                uuids.append(origin->uuid());
        json.insert(JSON_KEY_DERIVED_FROM, uuids);
    }
    if (!_scripts.isEmpty()) {
        QJsonArray uuids;
        for (Script* script : _scripts.toList())
            if (script)
                uuids.append(script->uuid());
        json.insert(JSON_KEY_SCRIPTS, uuids);
    }
    return json;
}

// Scans the report line by line and sends one request for each line that carries a verdict on this
// requirement. In "a;b;c; block OK | REQ-1 | x" the fourth field splits into " block OK", "REQ-1"
// and "x", which gives "Pass" for a requirement named "REQ-1 Speed limit".
void Requirement::_onScriptReportAdded(ScriptReport* report)
{
    Q_ASSERT(report);
    // An id of 0 means there is no remote element or attribute to update, so the report is
    // ignored.
    if (!report || visureId() == 0 || visureTestAttrId() == 0)
        return;
    for (const QString& line : report->report().split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 4)
            continue;
        const QString& message = fields.at(3);
        // The leading space belongs to the match, because splitting at the semicolon leaves it in
        // the field; it is trimmed only when the verdict is compared.
        if (!message.startsWith(QLatin1String(" block OK")) && !message.startsWith(QLatin1String(" block NOK")))
            continue;
        const QStringList pieces = message.split(QStringLiteral(" | "));
        if (pieces.size() < 2)
            continue;
        // The line names the requirements whose names start with its second piece: an ID names
        // "REQ-1 Speed limit" by "REQ-1".
        if (!name().startsWith(pieces.at(1)))
            continue;
        const QString verdict = pieces.at(0).trimmed() == QLatin1String("block OK") ? QStringLiteral("Pass")
                                                                                     : QStringLiteral("Fail");
        QJsonObject body;
        body.insert(QStringLiteral("baseType"), QStringLiteral("ENUMERATED"));
        body.insert(QStringLiteral("isMultivalued"), false);
        body.insert(QStringLiteral("id"), visureTestAttrId());
        body.insert(QStringLiteral("parentId"), visureId());
        body.insert(QStringLiteral("values"), QJsonArray{verdict});
        // The client's framing: its address rules, time limit and bearer header; it logs "Calling"
        // and the address, then "Payload" and the body.
        QNetworkReply* reply = Visure::instance()->send("POST", QStringLiteral("api/v1/element/attribute/values"), true,
                                                        &body, QNetworkRequest::NormalPriority, true);
        // No reply object means there is nothing to wait for; the remaining lines are still
        // handled.
        if (!reply)
            continue;
        // Having this requirement as context drops the log handler if the requirement is destroyed
        // before the answer arrives.
        connect(reply, &QNetworkReply::finished, this, [reply] {
            qDebug() << "Test Status update request finished with code"
                     << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        });
        // The reply frees itself when it ends, also when the requirement is gone by then.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
}
