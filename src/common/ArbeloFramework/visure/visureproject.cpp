/*
 * Brings the specifications of a server project into the library through two streams of requests.
 * The chain fetches the specification list, then sends a load and an items request for one
 * top-level specification after another; the first entry of _documentsToLoad is the one in work,
 * and _chainReply tells the awaited reply from a stale one. Descriptions and linked items go
 * through a separate queue, whose answers may come after the chain has ended. The maps filled by
 * _convertItems join the two, since _importPostTreatment reads them to request links and match
 * scripts. While busyImporting holds, users' edits are kept back instead of posted.
 */
#include "visure/visureproject.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>

#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/system/requirement.h"
#include "document/system/script.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "visure/visure.h"

namespace {
// The id fills the first place and the suffix the second: 42 and "description" give
// "api/v1/element/42/description".
QString elementPath(int id, const char* suffix)
{
    return QStringLiteral("api/v1/element/%1/%2").arg(id).arg(QLatin1String(suffix));
}

// The name a package made by an import had on the server (cleaned as every library name is),
// kept on the package: the library's name may have a number added to it.
constexpr const char* SERVER_NAME_PROPERTY = "_visureServerName";

// A package without the property, such as one the user made, answers with its own name, so the
// search in _convertItems can match it as well.
QString serverNameOf(const PackageOrRequirement* package)
{
    const QVariant kept = package->property(SERVER_NAME_PROPERTY);
    return kept.isValid() ? kept.toString() : package->name();
}

// Names the package as the server does, or with a number added when a package beside it in
// `parent` already bears that name: the library finds packages by their path, so that two of one
// name under one parent would merge when the document is read again.
void nameVisurePackage(RequirementPackage* package, const QString& serverName, const RequirementPackage* parent)
{
    package->setname(serverName);
    package->setProperty(SERVER_NAME_PROPERTY, package->name());
    // Without a parent there are no neighbours to compare with. Packages are named this way when
    // created, and named again with their real parent just before they are added to it.
    if (!parent)
        return;
    // Only packages count as neighbours, and the package itself is left out. With a "Login"
    // already under the parent, a second "Login" gets a number in its name while its property
    // stays "Login".
    QSet<QString> taken;
    for (PackageOrRequirement* child : parent->children().toList())
        if (child && child != package && child->isPackage())
            taken.insert(child->name());
    if (taken.contains(package->name()))
        package->setname(s_generateFreeName(package->name(), [&](const QString& name) { return taken.contains(name); }));
}
} // namespace

VisureProject::VisureProject(int projId, int groupId, const QString& code, const QString& name, QObject* parent)
    : QObject(parent)
{
    _projId = projId;
    _groupId = groupId;
    _code = code;
    _name = name;
    // A QML engine may otherwise take over an object without a parent that is handed to it, and
    // its garbage collector would delete the project while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

VisureProject::~VisureProject()
{
    // The list is moved out first, so that nothing run from the loop can change it while it is
    // walked.
    QList<QPointer<QNetworkReply>> replies = std::exchange(_sideReplies, {});
    replies.append(_chainReply);
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (!reply)
            continue;
        // Disconnected before the abort, because abort emits finished at once and would call back
        // into a project that is being destroyed.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void VisureProject::setimportInto(RequirementPackage* package)
{
    if (_importInto == package)
        return;
    // If the old package stayed connected, its later deletion would run _onimportIntoDestroyed and
    // clear the new target.
    if (_importInto)
        disconnect(_importInto, &QObject::destroyed, this, &VisureProject::_onimportIntoDestroyed);
    _importInto = package;
    if (package)
        connect(package, &QObject::destroyed, this, &VisureProject::_onimportIntoDestroyed);
    Q_EMIT importIntoChanged();
}

void VisureProject::_onimportIntoDestroyed(QObject*)
{
    _importInto.clear();
    Q_EMIT importIntoChanged();
}

// Side requests already sent are not aborted: they stay in _sideReplies and _sideInFlight until
// _sideRequestFinished counts them off, so the limit still holds for an import started right
// after.
void VisureProject::clear()
{
    // This comes before the kept edits are sent below: while the project is busy,
    // _updateVisureDescription would put them back on the waiting list instead of posting them.
    setbusyImporting(false);
    _documentsToLoad.clear();
    // Requests not sent yet are not sent; those on their way are answered into guarded elements.
    _sideRequests.clear();
    _nextSideRequest = 0;
    // The chain's reply is disconnected first, since the finished signal sent by abort would
    // otherwise start the handling of a failed reply and move the queue on.
    if (QNetworkReply* reply = _chainReply.data()) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    _chainReply.clear();
    // The user's edits made while the import ran are still theirs to send.
    for (const QPointer<Requirement>& requirement : std::exchange(_pendingWriteBacks, {}))
        if (requirement)
            _updateVisureDescription(requirement);
}

Library* VisureProject::_library() const
{
    return SystemDocumentHandler::instance()->library();
}

// A live pointer is not enough, because an element can be out of the library and still exist. The
// lookup by uuid must return this very object; another one that bears the same uuid does not
// count.
bool VisureProject::_inLibrary(Library* library, PackageOrRequirement* element) const
{
    return library && element && library->getPackageOrRequirementWithUUID(element->uuid()) == element;
}

// --- The chain ----------------------------------------------------------------------------

void VisureProject::_sendChain(const QByteArray& verb, const QString& apiPath, const char* slot)
{
    QNetworkReply* reply = Visure::instance()->send(verb, apiPath, true, nullptr, QNetworkRequest::HighPriority);
    _chainReply = reply;
    if (reply)
        connect(reply, SIGNAL(finished()), this, slot);
    // Without a reply the chain stops here; `clear` ends the busy state.
}

// Relies on sender(), so it works only within a slot called by the reply's finished signal; a
// direct call gets null. The deletion is deferred, which leaves the caller free to read the body
// before control returns to the event loop. _chainReply is emptied here so that the caller can
// send the next request of the chain.
QNetworkReply* VisureProject::_takeChainReply()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return nullptr;
    reply->deleteLater();
    if (reply != _chainReply.data())
        return nullptr; // a reply of a cleared or superseded import
    _chainReply.clear();
    return reply;
}

// By the time the reply arrives, busyImporting must be set and importInto must point to a package
// of the open library; otherwise the import is dropped.
void VisureProject::requestDocumentHierarchy()
{
    _sendChain("GET", QStringLiteral("api/v1/specification/hierarchy/tolist"), SLOT(documentHierarchyReceived()));
}

void VisureProject::documentHierarchyReceived()
{
    QNetworkReply* reply = _takeChainReply();
    if (!reply)
        return;
    const int status = Visure::statusOf(reply);
    qDebug() << "Documents hierarchy reply arrived with status code" << status;
    if (status != 200) {
        Visure::logFailure(reply);
        return;
    }
    Library* library = _library();
    if (!busyImporting() || !_inLibrary(library, _importInto)) {
        qWarning() << "Project" << _name << ": the package to import into is gone; import dropped";
        clear();
        return;
    }
    const QJsonArray elements = QJsonDocument::fromJson(reply->readAll()).array();
    // The list is flat, so the records are grouped by parent id and the tree is built from the
    // groups afterwards. A parent may therefore come after its children. Parent id -1 marks a
    // top-level specification, while a record without a parentId reads as 0 and lands in that
    // group.
    QHash<int, QList<VisureDocument>> childrenByParentId;
    for (const QJsonValue& value : elements) {
        const QJsonObject element = value.toObject();
        VisureDocument record;
        record.parentId = element.value(QStringLiteral("parentId")).toInt();
        record.id = element.value(QStringLiteral("id")).toInt();
        RequirementPackage* package = library->createRequirementPackage(ReservedRequirementType::OMB_REQUIREMENT, QString());
        if (!package)
            continue;
        // The parent package is not known yet, so this call just stores the server's name; the
        // numbering against neighbours follows when the package is placed.
        nameVisurePackage(package, element.value(QStringLiteral("name")).toString(), nullptr);
        package->setvisureId(record.id);
        record.package = package;
        childrenByParentId[record.parentId].append(record);
    }
    const QList<VisureDocument> topLevel = childrenByParentId.value(-1);
    if (!topLevel.isEmpty())
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    // A specification is placed once: a repeated id cannot make one its own descendant.
    QSet<int> placed;
    // All top-level ids are marked before any children are added, so that a specification further
    // down that repeats one of them is not placed a second time.
    for (const VisureDocument& record : topLevel)
        placed.insert(record.id);
    for (const VisureDocument& record : topLevel) {
        nameVisurePackage(record.package, serverNameOf(record.package), _importInto);
        library->addPackageOrRequirementTo(_importInto, record.package);
        // The whole tree below a top-level specification is put up before any items are asked for,
        // because _convertItems finds the package of an item by walking the packages in the
        // library. Only the top-level record is queued: items of nested specifications are sorted
        // into their packages by the specification names they carry.
        _addChildrenDocuments(childrenByParentId, library, record, placed);
        _documentsToLoad.append(record);
    }
    // Packages that no chain of parents joins to a top-level specification stay out of the library.
    for (const QList<VisureDocument>& records : std::as_const(childrenByParentId))
        for (const VisureDocument& record : records)
            if (record.package && !record.package->parentPackage())
                delete record.package.data();
    qDebug() << elements.size() << "documents imported.";
    // With no top-level specification the import still ends in the usual way, so importFinished is
    // emitted.
    if (_documentsToLoad.isEmpty())
        _endImport();
    else
        _loadHead();
}

void VisureProject::_addChildrenDocuments(const QHash<int, QList<VisureDocument>>& childrenByParentId,
                                          Library* library, const VisureDocument& parent, QSet<int>& placed)
{
    // Depth first, each child before its next sibling, without recursion: a deep tree of
    // specifications cannot exhaust the stack.
    struct Level
    {
        RequirementPackage* package;
        QList<VisureDocument> children;
        qsizetype next = 0;
    };
    QList<Level> stack;
    stack.append({parent.package.data(), childrenByParentId.value(parent.id)});
    while (!stack.isEmpty()) {
        // With children 2 and 3 under 1, and 4 under 2, the packages are added in the order 2, 4,
        // 3: the level of 4 is pushed on top and emptied before the level of 2 and 3 goes on.
        Level& level = stack.last();
        if (level.next >= level.children.size()) {
            stack.removeLast();
            continue;
        }
        // The child and the parent's package are copied out of the level because the append at the
        // end of the loop may move the stack's storage, after which the reference is no longer
        // valid. Advancing next here makes the level resume at the following sibling.
        const VisureDocument child = level.children.at(level.next++);
        RequirementPackage* parentPackage = level.package;
        if (placed.contains(child.id) || !child.package || !parentPackage)
            continue;
        placed.insert(child.id);
        // Named just before it is added, so that the comparison covers the siblings placed so far.
        nameVisurePackage(child.package, serverNameOf(child.package), parentPackage);
        library->addPackageOrRequirementTo(parentPackage, child.package);
        stack.append({child.package.data(), childrenByParentId.value(child.id)});
    }
}

void VisureProject::_loadHead()
{
    const VisureDocument& head = _documentsToLoad.first();
    _sendChain("POST", QStringLiteral("api/v1/specification/%1/load").arg(head.id), SLOT(_onNextDocumentLoaded()));
}

// On a null result the caller has nothing left to do but return: either the reply was stale and
// the queue is left as it is, or the head failed and the next one has already been requested. A
// reply that is returned also guarantees that _documentsToLoad has a first entry.
QNetworkReply* VisureProject::_takeHeadReply(const char* what)
{
    QNetworkReply* reply = _takeChainReply();
    if (!reply || _documentsToLoad.isEmpty())
        return nullptr;
    const VisureDocument& head = _documentsToLoad.first();
    const QString headName = head.package ? head.package->fullyQualifiedName() : QString();
    const int status = Visure::statusOf(reply);
    qDebug() << headName << what << "reply arrived with status code" << status;
    if (status == 200 && _inLibrary(_library(), head.package))
        return reply;
    if (status != 200)
        Visure::logFailure(reply);
    qCritical() << "Skipping requirements from document" << headName;
    _advanceQueue();
    return nullptr;
}

void VisureProject::_onNextDocumentLoaded()
{
    if (_takeHeadReply("load"))
        _sendChain("GET",
                   QStringLiteral("api/v1/specification/%1/document/0/500?includeAttributes=true")
                       .arg(_documentsToLoad.first().id),
                   SLOT(_onReqsFromNextDocumentLoaded()));
}

// The next specification is requested after these items have been converted, so the names and maps
// that _convertItems builds on are complete for the items before.
void VisureProject::_onReqsFromNextDocumentLoaded()
{
    QNetworkReply* reply = _takeHeadReply("requirements");
    if (!reply)
        return;
    _convertItems(reply->readAll(), _documentsToLoad.first().package, _library());
    _advanceQueue();
}

// Used after success and after failure alike, so one specification that cannot be read does not
// keep the others from being imported.
void VisureProject::_advanceQueue()
{
    if (!_documentsToLoad.isEmpty())
        _documentsToLoad.removeFirst();
    if (_documentsToLoad.isEmpty())
        _endImport();
    else
        _loadHead();
}

void VisureProject::_endImport()
{
    qInfo() << "All documents requested";
    // Runs while the project still counts as busy, so the links and scripts are requested and set
    // before any kept edit is posted.
    _importPostTreatment();
    setbusyImporting(false);
    // The busy state must be off by now, or _updateVisureDescription would queue these edits
    // again. Exchanging the list empties the member before the loop starts.
    for (const QPointer<Requirement>& requirement : std::exchange(_pendingWriteBacks, {}))
        if (requirement)
            _updateVisureDescription(requirement);
    // Descriptions and linked items may still be on their way when this is emitted;
    // requirementsAwaitingLinks and the side request counts tell what is open.
    Q_EMIT importFinished();
}

// --- Items and descriptions ---------------------------------------------------------------

void VisureProject::_convertItems(const QByteArray& body, RequirementPackage* headPackage, Library* library)
{
    // A body that is not valid JSON reads as an empty list and converts nothing. The first entry
    // is left out, so a list of three entries yields two elements.
    QJsonArray items = QJsonDocument::fromJson(body).object().value(QStringLiteral("items")).toArray();
    if (!items.isEmpty())
        items.removeFirst();
    qInfo() << headPackage->fullyQualifiedName() << "document loaded -" << items.size() << "reqs recieved";
    QHash<int, QPointer<RequirementPackage>> headingsByVisureId;
    // Requirement names are unique across the library (a document read again renames the later
    // of two): a name already taken gets a number added.
    QSet<QString> requirementNames;
    for (Requirement* requirement : library->requirementsList())
        if (requirement)
            requirementNames.insert(requirement->name());
    const QString headName = serverNameOf(headPackage);
    for (const QJsonValue& value : std::as_const(items)) {
        const QJsonObject item = value.toObject();
        // The package: the specifications named by the item, from the head down, by object.
        QStringList names;
        // The head is where the walk starts, so its own name is dropped from the list; an item
        // that names just the head goes straight into the head's package.
        for (const QJsonValue& specification : item.value(QStringLiteral("specifications")).toArray()) {
            const QString name = specification.toObject().value(QStringLiteral("name")).toString();
            if (name != headName)
                names.append(name);
        }
        RequirementPackage* current = headPackage;
        // Each round goes one level down to a child package whose server name is among the names
        // left, so the order in the item does not matter. With B inside A inside the head, the
        // names B, A first match A, since B is no child of the head, and then B. If a name matches
        // no child, or is empty, the walk ends in null and the item is skipped.
        while (current && !names.isEmpty()) {
            RequirementPackage* found = nullptr;
            qsizetype foundAt = -1;
            for (qsizetype i = 0; i < names.size() && !found; ++i) {
                if (names.at(i).isEmpty())
                    continue;
                for (PackageOrRequirement* child : current->children().toList()) {
                    auto* package = qobject_cast<RequirementPackage*>(child);
                    if (package && serverNameOf(package) == names.at(i)) {
                        found = package;
                        foundAt = i;
                        break;
                    }
                }
            }
            if (found)
                names.removeAt(foundAt);
            current = found;
        }
        if (!current) {
            qCritical() << "Cannot get package for a requirement. Skipping";
            continue;
        }
        const int id = item.value(QStringLiteral("id")).toInt();
        const QString name = item.value(QStringLiteral("name")).toString();
        PackageOrRequirement* element = nullptr;
        if (item.value(QStringLiteral("isRequirement")).toString() == QLatin1String("Heading")) {
            RequirementPackage* heading = library->createRequirementPackage(ReservedRequirementType::OMB_REQUIREMENT, QString());
            if (!heading)
                continue;
            nameVisurePackage(heading, name, nullptr);
            // Headings are remembered by id so that items further down the list can be put inside
            // them. An item that comes before its heading goes into the package of its
            // specification instead.
            headingsByVisureId.insert(id, heading);
            element = heading;
        } else {
            Requirement* requirement = library->createRequirement(ReservedRequirementType::OMB_REQUIREMENT, QString());
            if (!requirement)
                continue;
            const QString code = item.value(QStringLiteral("code")).toString();
            // Code "R-7" with name "Login" becomes "R-7 - Login", and an item without a name is
            // called by its code alone.
            requirement->setname(name.isEmpty() ? code : code + QStringLiteral(" - ") + name);
            if (!requirement->name().isEmpty() && requirementNames.contains(requirement->name()))
                requirement->setname(s_generateFreeName(requirement->name(),
                                                        [&](const QString& taken) { return requirementNames.contains(taken); }));
            // The name is read back from the requirement and recorded, so that later items of this
            // same body are compared with it too.
            requirementNames.insert(requirement->name());
            for (const QJsonValue& attribute : item.value(QStringLiteral("attributes")).toArray()) {
                const QJsonObject object = attribute.toObject();
                if (object.value(QStringLiteral("name")).toString() == QLatin1String("Test Status")) {
                    requirement->setvisureTestAttrId(object.value(QStringLiteral("id")).toInt());
                    break;
                }
            }
            QPointer<Requirement> guard(requirement);
            // Edits by the user and the description stored by _descriptionReceived both arrive
            // here; _updateVisureDescription tells them apart by _storingServerDescription.
            connect(requirement, &PackageOrRequirement::descriptionChanged, this, [this, guard] {
                if (guard)
                    _updateVisureDescription(guard);
            });
            // A later item with the same code or id takes the place of the earlier one in these
            // maps, which live until the post-treatment and the last link answer.
            _requirementsByCode.insert(code, requirement);
            _requirementsByVisureId.insert(id, requirement);
            element = requirement;
        }
        // Set before the side request is queued, because the path of that request is built from
        // this id.
        element->setvisureId(id);
        RequirementPackage* parent = headingsByVisureId.value(item.value(QStringLiteral("parentId")).toInt());
        if (!parent)
            parent = current;
        // Now that the parent is known, a heading is checked against its neighbours. The kept
        // server name is passed in, not the current one, so that a number cannot become part of
        // it.
        if (auto* heading = qobject_cast<RequirementPackage*>(element))
            nameVisurePackage(heading, serverNameOf(heading), parent);
        library->addPackageOrRequirementTo(parent, element);
        _queueSideRequest(element, false);
    }
}

void VisureProject::_queueSideRequest(PackageOrRequirement* element, bool linkedItems)
{
    _sideRequests.append({element, linkedItems});
    _sendSideRequests();
}

// Called after each new entry and each answer. Of 40 requests queued before any answer, 32 go out
// and 8 stay in the list; the next answer sends one more and moves _nextSideRequest to 1, which
// leaves 7 waiting. Moving an index avoids shifting the list at every request.
void VisureProject::_sendSideRequests()
{
    while (_sideInFlight < SIDE_REQUESTS_IN_FLIGHT && _nextSideRequest < _sideRequests.size()) {
        const SideRequest request = _sideRequests.at(_nextSideRequest++);
        if (!request.element) {
            // Deleted before its turn: nothing to ask; its links are awaited no more.
            if (request.linkedItems)
                _linksNoLongerAwaited(nullptr);
            continue;
        }
        const int id = request.element->visureId();
        QNetworkReply* reply = Visure::instance()->send(
            "GET", elementPath(id, request.linkedItems ? "linkeditems" : "description"), true, nullptr,
            QNetworkRequest::LowPriority);
        if (!reply)
            continue; // refused, and said so by the framing; the element keeps what it has
        ++_sideInFlight;
        _sideReplies.append(reply);
        const QPointer<PackageOrRequirement> guard = request.element;
        const bool linkedItems = request.linkedItems;
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, guard, linkedItems] { _sideRequestFinished(reply, guard, linkedItems); });
    }
    // Once all entries have been taken, the list and its index are reset together; the number
    // waiting is their difference and has to stay at zero or above.
    if (_nextSideRequest >= _sideRequests.size()) {
        _sideRequests.clear();
        _nextSideRequest = 0;
    }
}

void VisureProject::_sideRequestFinished(QNetworkReply* reply, const QPointer<PackageOrRequirement>& element,
                                         bool linkedItems)
{
    reply->deleteLater();
    // The place is freed before _sendSideRequests runs at the end, which would otherwise see the
    // limit still reached and send nothing.
    --_sideInFlight;
    _sideReplies.removeOne(reply);
    if (element) {
        if (linkedItems)
            _linkedIdsReceived(element, reply);
        else
            _descriptionReceived(element, reply);
    } else if (linkedItems) {
        _linksNoLongerAwaited(nullptr); // its requirement is gone: it awaits nothing any more
    }
    // Reached after failed answers as well, so an error on one element does not stall those still
    // waiting.
    _sendSideRequests();
}

void VisureProject::_descriptionReceived(PackageOrRequirement* req, QNetworkReply* reply)
{
    const int status = Visure::statusOf(reply);
    qDebug() << req->fullyQualifiedName() << "description reply arrived with status code" << status;
    if (status != 200) {
        Visure::logFailure(reply);
        return;
    }
    const QString text =
        QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("description")).toString();
    // An empty answer, or one without a description, leaves the element's present text alone.
    if (text.isEmpty())
        return;
    // A description the user changed meanwhile is theirs: the server's does not replace it.
    if (_editedByUser.contains(req))
        return;
    // setdescription emits descriptionChanged, which calls _updateVisureDescription before it
    // returns. The flag must span the call, or the text would be posted straight back and the
    // requirement marked as edited by the user.
    _storingServerDescription = true;
    req->setdescription(ArbeloUtils::ensureHtmlDescription(QStringLiteral("<html>") + text + QStringLiteral("</html>")));
    _storingServerDescription = false;
}

void VisureProject::_updateVisureDescription(Requirement* requirement)
{
    // The server's own description is not posted back to it.
    if (_storingServerDescription)
        return;
    // Recorded before the busy check, so that a server description still on its way cannot
    // overwrite an edit made during the import.
    _editedByUser.insert(requirement);
    if (busyImporting()) {
        // Sent once the import has ended.
        for (const QPointer<Requirement>& pending : std::as_const(_pendingWriteBacks))
            if (pending == requirement)
                return;
        // A requirement is listed once however often it is edited. The text is read when the
        // request is finally sent, so three edits during an import lead to one post with the last
        // text.
        _pendingWriteBacks.append(requirement);
        return;
    }
    QJsonObject body;
    body.insert(QStringLiteral("description"), requirement->description());
    QNetworkReply* reply = Visure::instance()->send("POST", elementPath(requirement->visureId(), "description"), true,
                                                    &body);
    if (!reply)
        return;
    // The reply itself is the context of both connections, so the project may be cleared or
    // deleted while the post is under way: the post still completes and the reply still deletes
    // itself.
    connect(reply, &QNetworkReply::finished, reply, [reply] {
        const int status = Visure::statusOf(reply);
        qDebug() << "Description update request finished with status code" << status;
        if (status != 200)
            Visure::logFailure(reply);
    });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// --- Links after an import ----------------------------------------------------------------

void VisureProject::_importPostTreatment()
{
    // Requirements deleted since (by the user, or with their document) are forgotten.
    for (auto it = _requirementsByVisureId.begin(); it != _requirementsByVisureId.end();)
        it = it.value() ? std::next(it) : _requirementsByVisureId.erase(it);
    _requirementsAwaitingLinks.removeAll(nullptr);
    // All requirements are entered before the first request is queued. _linksNoLongerAwaited
    // empties _requirementsByVisureId as soon as the awaiting list is empty, which must not happen
    // while the loop below walks that map.
    for (auto it = _requirementsByVisureId.cbegin(); it != _requirementsByVisureId.cend(); ++it)
        _requirementsAwaitingLinks.append(it.value());
    for (auto it = _requirementsByVisureId.cbegin(); it != _requirementsByVisureId.cend(); ++it)
        _queueSideRequest(it.value().data(), true);
    _linkReqsWithScripts();
    // The codes serve only to match scripts, whereas the map by id is kept, because link answers
    // look up the other end in it.
    _requirementsByCode.clear();
}

void VisureProject::_linkedIdsReceived(PackageOrRequirement* req, QNetworkReply* reply)
{
    const int status = Visure::statusOf(reply);
    qDebug() << req->fullyQualifiedName() << "linked ids reply arrived with status code" << status;
    if (status != 200) {
        Visure::logFailure(reply);
        return;
    }
    auto* requirement = qobject_cast<Requirement*>(req);
    if (!requirement)
        return;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const QJsonObject link = value.toObject();
        if (link.value(QStringLiteral("direction")).toString() != QLatin1String("Incoming"))
            continue;
        // If the answer for item 7 holds an incoming link with linkedItemID 3, requirement 7
        // becomes derived from requirement 3. An id that is not in the map, such as that of a
        // heading or a deleted requirement, is passed over.
        Requirement* other = _requirementsByVisureId.value(link.value(QStringLiteral("linkedItemID")).toInt());
        // A requirement is not derived from itself.
        if (!other || other == requirement)
            continue;
        qDebug() << requirement->fullyQualifiedName() << "is linked to" << other->fullyQualifiedName();
        requirement->addDerivedFrom(other);
    }
    _linksNoLongerAwaited(requirement);
}

// With null it merely sweeps out guards whose requirement has been deleted. When nobody is awaited
// any more, the map by id has done its work and is emptied.
void VisureProject::_linksNoLongerAwaited(Requirement* requirement)
{
    if (requirement)
        _requirementsAwaitingLinks.removeAll(requirement);
    _requirementsAwaitingLinks.removeAll(nullptr);
    if (_requirementsAwaitingLinks.isEmpty()) {
        if (requirement)
            qDebug() << "All links info received";
        _requirementsByVisureId.clear();
    }
}

void VisureProject::_linkReqsWithScripts()
{
    Library* library = _library();
    if (!library)
        return;
    // Matches a line with two quoted texts and an opening brace, and captures the first text:
    // "R-7" "Login works" { gives R-7. The brace has to be on the same line, and the captured text
    // must equal the requirement's code exactly, including case.
    static const QRegularExpression blockRegex(QStringLiteral("\"(.*)\\\"\\s+\".*\"\\s+{"));
    // Scripts are indexed by code first, so their text is scanned once and not again for every
    // requirement.
    QHash<QString, QList<Script*>> scriptsByCode;
    for (Script* script : library->scriptsList()) {
        if (!script)
            continue;
        for (const QString& line : script->code().split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = blockRegex.match(line.trimmed());
            if (match.hasMatch() && !match.captured(1).isEmpty())
                scriptsByCode[match.captured(1)].append(script);
        }
    }
    for (auto it = _requirementsByCode.cbegin(); it != _requirementsByCode.cend(); ++it) {
        Requirement* requirement = it.value();
        if (!requirement)
            continue;
        for (Script* script : scriptsByCode.value(it.key()))
            requirement->addScript(script);
    }
}
