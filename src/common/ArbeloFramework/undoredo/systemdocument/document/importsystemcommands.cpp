/*
 * Turns a system JSON into one container in a view and remembers enough to take it out again.
 * s_doAction does the shared work: it repairs the JSON, creates the container, optionally reads
 * the library, then fills the container from the first view. doAction places that container
 * itself, while the command hands it to its base class through _createInstance. Uuids and links
 * are gathered in a SystemImportResult along the way, and _performDelete depends on that record to
 * undo the import. The first run also replaces the command's JSON with the repaired one, which
 * later redos read.
 */
#include "undoredo/systemdocument/document/importsystemcommands.h"

#include <QJsonArray>
#include <QSet>
#include <QtDebug>
#include <algorithm>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/class.h"
#include "document/system/detailedtype.h"
#include "document/system/library.h"
#include "document/system/packageorelement.h"
#include "document/system/requirement.h"
#include "document/system/script.h"
#include "document/system/snippet.h"
#include "document/system/systemview.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "global/reservedagentandtoolfamilies.h"

namespace {

const QString IMPORT_KEY_LIBRARY = QStringLiteral("library");
const QString IMPORT_KEY_SYSTEMVIEWS = QStringLiteral("systemViews");
// The placeholder takes a key or a path, so a bad first view is reported as "systemViews[0] must
// be an object".
const char* const IMPORT_MUST_BE_AN_OBJECT = "%1 must be an object";
const char* const IMPORT_MUST_BE_AN_ARRAY = "%1 must be an array";

// Accepts a null list and then drops the message; redos after the first run use this to avoid
// reporting the same faults again.
void importReport(QList<JsonDocumentError>* errors, const QString& message)
{
    if (errors)
        errors->append(JsonDocumentError(message));
}

// The entries of a library array, with the packages created are written first (parents first)
// when the array does not hold them already: packages made only because an element names their
// path get a new uuid at each reading, while written ones keep theirs.
template <typename PackageType>
QJsonArray importWithPackages(const QJsonArray& entries, const QList<PackageType*>& packages)
{
    // Uuids the array already holds. With entries holding package A and created packages [A, B],
    // only B is put in front, giving [B, A].
    QSet<QString> written;
    for (const QJsonValue& entry : entries)
        written.insert(entry.toObject().value(QStringLiteral("uuid")).toString());
    QJsonArray completed;
    for (PackageType* package : packages) {
        if (!written.contains(package->uuid()))
            completed.append(package->exportToJsonObject());
    }
    for (const QJsonValue& entry : entries)
        completed.append(entry);
    return completed;
}

// Reads the library section into the document's library and records what it added. When
// `repaired` is given, its library section is completed so that reading it again gives every
// element the same uuid.
void importLibrarySection(SystemDocument* document, const QJsonObject& object, SystemImportResult& result,
                          QList<JsonDocumentError>* errors, QJsonObject* repaired)
{
    const QJsonValue value = object.value(IMPORT_KEY_LIBRARY);
    // A library of the wrong type costs only the library: the caller has already marked the import
    // as succeeded and goes on with the view.
    if (!value.isObject()) {
        importReport(errors, QString::fromLatin1(IMPORT_MUST_BE_AN_OBJECT).arg(IMPORT_KEY_LIBRARY));
        return;
    }
    const LibraryParsingFlags sections = LibraryParsingFlag::CLASSES | LibraryParsingFlag::SNIPPETS
                                         | LibraryParsingFlag::SCRIPTS | LibraryParsingFlag::REQUIREMENTS
                                         | LibraryParsingFlag::DETAILED_TYPES;
    const LibraryParsingResult added =
        SystemDocumentHelpers::parseLibrary(document, value.toObject(), sections, errors, IMPORT_KEY_LIBRARY);
    for (auto it = added.detailedTypes.cbegin(); it != added.detailedTypes.cend(); ++it) {
        if (it.value())
            result.detailedTypesUuids.append(it.value()->uuid());
    }
    // Prepending reverses the parents-first order: a parent P followed by its child C is recorded
    // as [C, P], so that the undo removes the child before its parent.
    for (Package* package : added.packages)
        result.packagesUuids.prepend(package->uuid());
    for (Class* systemClass : added.classes)
        result.classesUuids.append(systemClass->uuid());
    // Requirements and their packages arrive in one list but are recorded apart, because the undo
    // removes them through different library calls and needs the packages deepest first.
    for (PackageOrRequirement* element : added.requirements) {
        if (element->isPackage())
            result.requirementPackagesUuids.prepend(element->uuid());
        else
            result.requirementsUuids.append(element->uuid());
    }
    for (ScriptPackage* package : added.scriptPackages)
        result.scriptPackagesUuids.prepend(package->uuid());
    for (Script* script : added.scripts)
        result.scriptsUuids.append(script->uuid());
    for (Snippet* snippet : added.snippets)
        result.snippetsUuids.append(snippet->uuid());

    // Only the undo command asks for the repaired JSON, since it has to read it again; doAction
    // runs once and stops here.
    if (!repaired)
        return;
    // This is a copy, so changing it leaves the source object alone; it reaches the caller only
    // through the insert at the end.
    QJsonObject library = value.toObject();
    if (!added.packages.isEmpty() && library.value(Library::JSON_KEY_CLASSES).isArray())
        library.insert(Library::JSON_KEY_CLASSES,
                       importWithPackages(library.value(Library::JSON_KEY_CLASSES).toArray(), added.packages));
    if (!added.scriptPackages.isEmpty() && library.value(Library::JSON_KEY_SCRIPTS).isArray())
        library.insert(Library::JSON_KEY_SCRIPTS,
                       importWithPackages(library.value(Library::JSON_KEY_SCRIPTS).toArray(), added.scriptPackages));
    repaired->insert(IMPORT_KEY_LIBRARY, library);
}

// Sizes the container around the instances, at the content scale its tool gives it, and puts them
// in, then reads the links among them.
void importFillContainer(SystemView* view, SystemViewGroupToolInstance* container,
                         const QList<SystemViewBaseInstance*>& instances, const QJsonObject& firstView,
                         const QString& viewPath, bool named, SystemImportResult& result,
                         QList<JsonDocumentError>* errors)
{
    // Margins are in content coordinates. A named container starts its content 40 units lower than
    // an unnamed one.
    const double topMargin = named ? 90 : 50;
    const double leftMargin = 50;
    const QRectF box = SystemViewBaseInstance::computeBoundingBox(instances);
    // The margin added to the width and height is the one on the far side. For an unnamed
    // container and a 200 x 100 box, the rectangle starts at (50, 50) and measures 250 x 150, so
    // it ends at (300, 200) with 50 left free all around the instances.
    const QRectF mapped =
        container->mapFromContent(QRectF(leftMargin, topMargin, box.width() + leftMargin, box.height() + leftMargin));
    const double neededWidth = mapped.x() + mapped.width() + container->contentRightMargin();
    const double neededHeight = mapped.y() + mapped.height() + container->contentBottomMargin();
    // The container can grow here but is never asked to become smaller than it already is.
    container->setsize(std::max(neededWidth, container->width()), std::max(neededHeight, container->height()));
    // Must follow the resize, because it reads the new size. Space beyond what is needed is split
    // evenly: if 300 is needed and the container is 400 wide, the instances shift right by 50.
    const QPointF insertion = container->mapFromContent(QPointF(leftMargin, topMargin))
                              + QPointF((container->width() - neededWidth) / 2, (container->height() - neededHeight) / 2);
    container->addInstancesAt(instances, insertion);

    const QString linksKey = SystemView::JSON_KEY_LINKS;
    // A view without links is valid and reported nowhere; links present but of the wrong type are
    // an error.
    if (!firstView.contains(linksKey))
        return;
    const QString linksPath = QStringLiteral("%1.%2").arg(viewPath, linksKey);
    const QJsonValue links = firstView.value(linksKey);
    if (!links.isObject()) {
        importReport(errors, QString::fromLatin1(IMPORT_MUST_BE_AN_OBJECT).arg(linksPath));
        return;
    }
    for (SystemViewLink* link :
         SystemDocumentHelpers::parseSystemViewLinks(instances, view, links.toObject(), errors, linksPath)) {
        // Only a link with both ends and both their IOs is recorded, since the record has to
        // identify it again when the undo deletes it.
        if (link && link->source() && link->sourceIO() && link->destination() && link->destinationIO())
            result.links.append(UndoRedoLinkInfo(link));
    }
}

// Places a container made by the import: registered, then put into the group (or the view's root).
void importPlaceContainer(SystemView* view, SystemViewBaseInstance* container,
                          SystemViewBaseGroupInstance* parentGroup, const QPointF& position)
{
    view->_registerInstance(container);
    if (parentGroup) {
        // The group receives the position together with the instance. The root takes the instance
        // first, and the position is set only if it accepted it.
        parentGroup->addInstanceAt(container, position);
    } else if (view->rootInstance()->addInstance(container)) {
        container->setposition(position);
    }
}

} // namespace

ImportSystemCommand::ImportSystemCommand(SystemView* view, const QJsonDocument& json, bool repair,
                                         const QString& containerName,
                                         SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                         bool importLibrary, QUndoCommand* parent)
    : BaseCreateSingleRootInstanceCommand(view, parentGroup, position, Qt::AlignTop, Qt::AlignLeft, parent)
    , _json(json)
    , _repair(repair)
    , _containerName(containerName)
    , _importLibrary(importLibrary)
{
    setnotifyAllLinksReady(true);
}

// Returns a null container with succeeded false when the JSON root is not an object or no
// container can be made. Once the container exists, a malformed section is reported and whatever
// was built so far is returned as a success, possibly an empty container. The caller must still
// place what it receives.
std::pair<SystemImportResult, SystemViewBaseInstance*>
ImportSystemCommand::s_doAction(SystemDocument* document, SystemView* view, const QJsonDocument& json, bool repair,
                                const QString& containerName, const QString& containerUuid, bool importLibrary,
                                QList<JsonDocumentError>* errors, QJsonObject* repaired)
{
    Q_ASSERT_X(document, "ImportSystemCommand::s_doAction", "document");
    Q_ASSERT_X(view, "ImportSystemCommand::s_doAction", "systemView");
    SystemImportResult result;
    // Assertions disappear in release builds, so null arguments are also handled here.
    if (!document || !view)
        return {result, nullptr};
    if (!json.isObject()) {
        importReport(errors, QStringLiteral("Root value of JSON structure must be an object"));
        return {result, nullptr};
    }
    // Runs before the import adds anything, so clashes are looked for against the document as it
    // stood, not against the import's own elements.
    const QJsonObject object = SystemDocumentHelpers::fixSystemDocumentJson(document, view, json.object(), repair, errors);
    if (repaired)
        *repaired = object;

    // The container first: when no container plug-in is installed, nothing of the JSON is read.
    SystemViewBaseInstance* created =
        view->createInstanceForTool(ReservedAgentAndToolFamilies::CONTAINER, containerUuid, true, QJsonObject());
    auto* container = qobject_cast<SystemViewGroupToolInstance*>(created);
    // The cast gives null both when nothing was created and when the instance is of another type;
    // deleting a null pointer does nothing, so one branch serves both.
    if (!container) {
        delete created;
        importReport(errors, QStringLiteral("No plugin available for tool %1: the system can not be imported")
                                 .arg(ReservedAgentAndToolFamilies::CONTAINER));
        return {result, nullptr};
    }
    result.succeeded = true;

    // Read before the instances, so that they are parsed against a document that already holds the
    // imported library.
    if (importLibrary && object.contains(IMPORT_KEY_LIBRARY))
        importLibrarySection(document, object, result, errors, repaired);

    container->setname(containerName);
    // The container sits at the origin while it is being filled; its real position comes when it
    // is placed.
    if (container->_setPosition(0, 0)) {
        Q_EMIT container->geometryChangesStarted();
        Q_EMIT container->geometryChanged(container->geometry());
        Q_EMIT container->geometryChangesFinished();
    }
    // Recorded before the early returns below, so that the undo can find even an empty container.
    result.rootInstanceUuid = container->uuid();

    if (!object.contains(IMPORT_KEY_SYSTEMVIEWS))
        return {result, container};
    const QJsonValue views = object.value(IMPORT_KEY_SYSTEMVIEWS);
    if (!views.isArray()) {
        importReport(errors, QString::fromLatin1(IMPORT_MUST_BE_AN_ARRAY).arg(IMPORT_KEY_SYSTEMVIEWS));
        return {result, container};
    }
    const QJsonArray viewsArray = views.toArray();
    if (viewsArray.isEmpty())
        return {result, container};
    if (viewsArray.size() > 1)
        importReport(errors, QStringLiteral("%1 contains %2 system view. Only the first one is imported")
                                 .arg(IMPORT_KEY_SYSTEMVIEWS)
                                 .arg(viewsArray.size()));
    // Prefix of the error paths for the children and the links, so that a message tells where in
    // the JSON the fault lies.
    const QString viewPath = QStringLiteral("%1[%2]").arg(IMPORT_KEY_SYSTEMVIEWS).arg(0);
    if (!viewsArray.first().isObject()) {
        importReport(errors, QString::fromLatin1(IMPORT_MUST_BE_AN_OBJECT).arg(viewPath));
        return {result, container};
    }
    const QJsonObject firstView = viewsArray.first().toObject();
    const QString childrenKey = SystemView::JSON_KEY_CHILDREN;
    if (!firstView.contains(childrenKey))
        return {result, container};
    const QString childrenPath = QStringLiteral("%1.%2").arg(viewPath, childrenKey);
    const QJsonValue children = firstView.value(childrenKey);
    if (!children.isArray()) {
        importReport(errors, QString::fromLatin1(IMPORT_MUST_BE_AN_ARRAY).arg(childrenPath));
        return {result, container};
    }
    const QList<SystemViewBaseInstance*> instances =
        SystemDocumentHelpers::parseSystemViewInstances(document, view, children.toArray(), errors, childrenPath);
    // Without instances there is nothing for links to join, so they are not read and the container
    // keeps its size.
    if (instances.isEmpty())
        return {result, container};
    importFillContainer(view, container, instances, firstView, viewPath, !containerName.isEmpty(), result, errors);
    // Comes last, when the instances are in the container and the links among them have been made.
    SystemDocumentHelpers::systemViewInstanceParsingPostProcessing(document, container, true);
    return {result, container};
}

SystemImportResult ImportSystemCommand::doAction(SystemDocument* document, SystemView* view,
                                                 const QJsonDocument& json, bool repair, const QString& containerName,
                                                 SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                                 bool importLibrary, QList<JsonDocumentError>* errors)
{
    Q_ASSERT_X(document, "ImportSystemCommand::doAction", "document");
    Q_ASSERT_X(view, "ImportSystemCommand::doAction", "systemView");
    if (!document || !view)
        return {};
    auto [result, container] = s_doAction(document, view, json, repair, containerName, QString(), importLibrary, errors);
    // A failed import has no container, and then the view is left without a new instance.
    if (result.succeeded && container)
        importPlaceContainer(view, container, parentGroup, position);
    return result;
}

SystemViewBaseInstance* ImportSystemCommand::_createInstance(SystemDocument* document, SystemView* view,
                                                             const QString& wishedUuid)
{
    Q_ASSERT_X(document, "ImportSystemCommand::_createInstance", "document");
    Q_ASSERT_X(view, "ImportSystemCommand::_createInstance", "systemView");
    // Cleared at each run, so that a redo that fails does not leave the previous run's uuids
    // behind.
    _outcome->result.clear();
    _outcome->errors.clear();
    QJsonObject repaired;
    auto [result, container] = s_doAction(document, view, _json, _repair, _containerName, wishedUuid, _importLibrary,
                                          _firstRun ? &_outcome->errors : nullptr, &repaired);
    // Later redos read the JSON as the first one repaired it: the instances, library elements and
    // agent names it had to change keep what they were given then, so that later commands naming
    // them find them again.
    if (_firstRun && result.succeeded)
        _json = QJsonDocument(repaired);
    // Changed only after the two uses above: they decide whether errors are collected and whether
    // the repaired JSON is kept. It is cleared even when the first run fails.
    _firstRun = false;
    _outcome->result = result;
    return container;
}

bool ImportSystemCommand::_performDelete(SystemDocument* document, SystemView* view)
{
    Q_ASSERT_X(document, "ImportSystemCommand::_performDelete", "document");
    Q_ASSERT_X(view, "ImportSystemCommand::_performDelete", "systemView");
    const SystemImportResult result = _outcome->result;
    SystemViewBaseInstance* container = view->getInstanceByUuid(result.rootInstanceUuid);
    // Checked before anything is removed, so a refusal leaves the document and the record of the
    // import whole.
    if (container && !view->canDeleteInstance(container)) {
        qWarning() << "Can not delete instance" << result.rootInstanceUuid << container;
        return false;
    }
    // Links go while the instances they join still exist.
    for (const UndoRedoLinkInfo& link : result.links)
        link.deleteLink(view);
    // A missing container only gives a warning; the library elements are still removed.
    if (container)
        view->deleteInstance(container);
    else
        qWarning() << "Instance" << result.rootInstanceUuid << "does not exist in SystemView" << view->uuid();
    Library* library = document->library();
    // The library is emptied after the instances are gone, and the contents of packages go before
    // the packages themselves: requirements, scripts and classes each precede their own.
    for (const QString& uuid : result.snippetsUuids)
        library->removeUserSnippet(uuid);
    for (const QString& uuid : result.requirementsUuids)
        library->removeRequirement(uuid);
    for (const QString& uuid : result.requirementPackagesUuids)
        library->removeRequirementPackage(uuid);
    for (const QString& uuid : result.scriptsUuids) {
        // A script may already have left the library by the time of the undo, so it is looked up
        // before being removed.
        if (!uuid.isEmpty() && library->getScript(uuid))
            library->removeScript(uuid);
    }
    for (const QString& uuid : result.scriptPackagesUuids)
        library->removeScriptPackage(uuid);
    for (const QString& uuid : result.classesUuids)
        library->removeClass(uuid);
    for (const QString& uuid : result.packagesUuids)
        library->removePackageWithUUID(uuid);
    for (const QString& uuid : result.detailedTypesUuids)
        library->removeDetailedType(uuid);
    // The outcome is emptied in place rather than replaced, because holders of outcomeHandle share
    // the same object; a redo fills it again.
    _outcome->result.clear();
    _outcome->errors.clear();
    return true;
}

// Looks at the JSON as given, without repairing it or needing a document. Any shape that offers no
// first view gives DEFAULT and no error; the import itself reports such faults.
SystemViewParentGroupFilter::Value ImportSystemCommand::parentGroupFilterForJson(const QJsonDocument& json)
{
    if (!json.isObject())
        return SystemViewParentGroupFilter::DEFAULT;
    const QJsonValue views = json.object().value(IMPORT_KEY_SYSTEMVIEWS);
    // Converting a value that is not an array gives an empty one, so this line may precede the
    // type check.
    const QJsonArray array = views.toArray();
    if (!views.isArray() || array.isEmpty() || !array.first().isObject())
        return SystemViewParentGroupFilter::DEFAULT;
    return SystemDocumentHelpers::parentGroupFilterForSystemViewJson(array.first().toObject());
}
