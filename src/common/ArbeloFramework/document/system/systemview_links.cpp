// The links of a system view: creation and routing through the tree of groups, deletion, lookups,
// their JSON, and the requests and value forwarding that connect them to the running agents.
#include <QDebug>
#include <QJsonArray>
#include <QScopedValueRollback>
#include <algorithm>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

// A link goes through two steps: _addLink lists it and routes it through the groups between its
// ends, then _connectLink turns it into requests to running agents or into a forwarding mode. The
// ends (splitter, tool or agent) decide which, not the stored link type. Deletion runs the other
// way: _deleteLink sends the opposite requests while the link can still be looked up, then
// _takeOutLink removes it. _links and _linkIndex hold the same links and have to change together.
const QString SystemView::JSON_KEY_NAME = QStringLiteral("name");
const QString SystemView::JSON_KEY_CHILDREN = QStringLiteral("children");
const QString SystemView::JSON_KEY_LINKS = QStringLiteral("links");
const QString SystemView::JSON_KEY_LINKS_MAPPINGS = QStringLiteral("mappings");
const QString SystemView::JSON_KEY_LINKS_SPLITS = QStringLiteral("splits");
const QString SystemView::JSON_KEY_LINKS_OTHERS = QStringLiteral("others");

namespace {
// A splitter has to offer IOs with exactly these two names: without them canCreateOmbSplit answers
// false and createSplit leaves out the link concerned.
const QString VIEW_SPLITTER_INPUT = QStringLiteral("input");
const QString VIEW_SPLITTER_OUTPUT = QStringLiteral("output");

bool viewEncloses(const SystemViewBaseInstance* group, const SystemViewBaseInstance* other)
{
    // The depth does not matter, but the outer instance has to be a group. A null on either side
    // gives false.
    return group && other && group->isGroup() && other->isDescendantOf(group);
}

// Whether the end is the instance itself or lies inside it.
bool viewIsSelfOrInside(const SystemViewBaseInstance* end, const SystemViewBaseInstance* instance)
{
    // A null end counts as outside, so a link that has lost an end is not found through that end.
    return end && (end == instance || end->isDescendantOf(instance));
}

bool viewIsSplitter(const SystemViewBaseInstance* instance)
{
    return ReservedAgentAndToolFamilies::isSplitter(instance);
}

// The instance as the splitter it is, or null.
SystemViewToolInstance* viewSplitterOf(SystemViewBaseInstance* instance)
{
    // The family test comes first: the cast alone would accept tool instances that are no
    // splitters.
    return viewIsSplitter(instance) ? qobject_cast<SystemViewToolInstance*>(instance) : nullptr;
}

// The class instance behind an end, when it has running agents.
SystemViewClassInstance* runningClassInstance(SystemViewBaseInstance* instance)
{
    // qobject_cast turns null into null, so a link end can be passed unchecked. An instance that
    // is no class instance, or one whose agent is not running, gives null as well, which callers
    // read as "no request to send".
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    return classInstance && classInstance->agentIsRunning() ? classInstance : nullptr;
}

// The running agents of a class instance (null entries skipped).
QList<RunningAgentInfo*> runningAgentsOf(SystemViewClassInstance* instance)
{
    // Callers loop over this separate list while they emit requests, so a slot that adds or
    // removes records of the instance does not change the list being walked.
    QList<RunningAgentInfo*> agents;
    for (RunningAgentInfo* info : instance->getAllRunningAgentInfo()) {
        if (info)
            agents.append(info);
    }
    return agents;
}

// The group holding implicit IOs that is the instance's parent, or null.
SystemViewBaseGroupInstance* implicitIOsParent(SystemViewBaseInstance* instance)
{
    // A null result is what ends the loop in climb: there is no parent group, or the parent has no
    // implicit IOs to pass a link through.
    SystemViewBaseGroupInstance* parent = instance ? instance->parentGroup() : nullptr;
    return parent && parent->hasImplicitIOs() ? parent : nullptr;
}

QString viewTagOf(const SystemViewBaseIO* io)
{
    // The tag is the address of the IO object, so it tells two IOs of the same name apart but
    // means nothing once that object is gone.
    return ArbeloUtils::qobjectAddressToString(io);
}

// An implicit IO reused by another link keeps one tag: the IO it now stands for, whose value
// type it takes.
void retagImplicitIO(SystemViewIO* implicit, SystemViewBaseIO* kept, SystemViewBaseIO* other)
{
    // The kept IO wins when the implicit IO already carries its tag, otherwise the other one is
    // taken. Example: an implicit IO tagged with output O1 is reused for a link from O1 to I2.
    // Called with kept I2 and other O1, it does not find I2 among the tags, so O1 becomes the
    // single tag and the value type is that of O1.
    SystemViewBaseIO* tagged = implicit->implicitTags().contains(viewTagOf(kept)) ? kept : other;
    implicit->setimplicitTags({viewTagOf(tagged)});
    implicit->setvalueType(tagged->resolvedValueType());
}

// Whether an element of an agent's mapping document joins these three names.
bool documentHas(const QJsonArray& elements, const QString& toAgent, const QString& toOutput, const QString& fromInput)
{
    // The names are seen from the agent that holds the document: fromInput is its own input, while
    // toAgent and toOutput name the agent and output the value comes from. A missing key reads as
    // an empty string.
    return std::any_of(elements.cbegin(), elements.cend(), [&](const QJsonValue& value) {
        const QJsonObject element = value.toObject();
        return element.value(QStringLiteral("toAgent")).toString() == toAgent
            && element.value(QStringLiteral("toOutput")).toString() == toOutput
            && element.value(QStringLiteral("fromInput")).toString() == fromInput;
    });
}
} // namespace

// --- Creation -----------------------------------------------------------------------------------

bool SystemView::canCreateLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                               SystemViewBaseIO* ioB) const
{
    // Nulls have to be turned away before getLink, which asserts on them. A link from an instance
    // to itself is refused even between two different IOs.
    if (!a || !ioA || !b || !ioB || a == b)
        return false;
    // One pair of ends carries at most one link made through this test. addMissingMappingsOrSplits
    // relies on it to skip the mappings the view already shows.
    if (getLink(a, ioA, b, ioB))
        return false;
    for (const auto& [instance, io] : {std::pair{a, ioA}, std::pair{b, ioB}}) {
        if (!instance->acceptsLinksOn(io))
            return false;
    }
    const bool nested = viewEncloses(a, b) || viewEncloses(b, a);
    // Side by side, the ends must have opposite directions; when one instance encloses the other
    // they must have the same direction, because the value just crosses the border of the group.
    // Output to input between two siblings: true != false, accepted. Input of a group to the input
    // of its child: false != true, accepted. Output of a child to the input of its own group: true
    // != true, refused.
    return (ioA->isInput() != ioB->isInput()) != nested;
}

SystemViewLink* SystemView::createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                       SystemViewBaseIO* ioB)
{
    return _createLinkWithConditionalConnect(a, ioA, b, ioB, true);
}

SystemViewLink* SystemView::createLinkWithoutConnect(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                                     SystemViewBaseInstance* b, SystemViewBaseIO* ioB)
{
    // Skips _connectLink, so no request leaves and no forwarding mode is chosen here. A caller who
    // wants values to pass has to run _connectLink on the link later.
    return _createLinkWithConditionalConnect(a, ioA, b, ioB, false);
}

SystemViewLink* SystemView::_createLinkWithConditionalConnect(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                                              SystemViewBaseInstance* b, SystemViewBaseIO* ioB,
                                                              bool connect)
{
    Q_ASSERT(a && ioA && b && ioB);
    if (!canCreateLink(a, ioA, b, ioB)) {
        if (a && ioA && b && ioB)
            qWarning() << "Can not create link between (" << a->uuid() << "," << ioA->name() << ") and ("
                       << b->uuid() << "," << ioB->name() << ")";
        return nullptr;
    }
    // The type is left as UNKNOWN at this point; exportLinksToJson calls updateType before it
    // reads the type of a link.
    SystemViewLink* link = SystemViewLink::_createLink(SystemViewLinkType::UNKNOWN, a, ioA, b, ioB);
    _addLink(link);
    if (connect)
        _connectLink(link);
    return link;
}

bool SystemView::addLink(SystemViewLink* link)
{
    Q_ASSERT(link);
    // A link that is already listed is refused: a second _addLink would put it in the list twice
    // and raise the link counts of its ends again.
    if (!link || _linkIndex.contains(link))
        return false;
    _addLink(link);
    _connectLink(link);
    return true;
}

// --- Routing ------------------------------------------------------------------------------------

namespace {
// The segment of a link from (x, ioX) to (y, ioY) inside the group: an existing one is shared,
// otherwise a new one is created and held by the group.
void addSegment(SystemViewLink* link, SystemViewBaseGroupInstance* group, SystemViewBaseInstance* x,
                SystemViewBaseIO* ioX, SystemViewBaseInstance* y, SystemViewBaseIO* ioY)
{
    // Two links that leave the same group by the same implicit IO run through one shared segment,
    // which then belongs to the chains of both. The cast lets through sub-links alone: a whole
    // link between the same ends is not taken as a segment.
    if (auto* existing = qobject_cast<SystemViewSubLink*>(group->getLink(x, ioX, y, ioY))) {
        link->addSubLink(existing);
        return;
    }
    auto* subLink = SystemViewBaseLink::createLink<SystemViewSubLink>(x, ioX, y, ioY);
    Q_ASSERT_X(subLink, "SystemView::_addLink", "Failed to create intermediate link");
    if (!subLink)
        return;
    group->addLink(subLink);
    link->addSubLink(subLink);
    // The ends are counted when the segment is created, not when a further link starts to share
    // it, so a shared segment weighs once however many links use it.
    subLink->incrementLinksCountAtBothEnds();
}

// The implicit IO of a group for a link between `first` (on this side) and `second`.
SystemViewIO* implicitIOFor(SystemViewBaseGroupInstance* group, SystemViewBaseIO* first, SystemViewBaseIO* second)
{
    // An implicit IO that already stands for one of the two ends is reused, so several links of
    // one output can leave the group by a single IO. It is tagged again because it may have been
    // made for another pair of ends.
    if (SystemViewIO* implicit = group->getImplicitIO(first, second)) {
        retagImplicitIO(implicit, second, first);
        return implicit;
    }
    SystemViewIO* implicit = group->addImplicitIO(first, second);
    Q_ASSERT(implicit);
    return implicit;
}

// Climbs from (instance, io) through the groups with implicit IOs below `stop`, adding one
// segment per group; returns the last end reached.
std::pair<SystemViewBaseInstance*, SystemViewBaseIO*> climb(SystemViewLink* link, SystemViewBaseInstance* instance,
                                                            SystemViewBaseIO* io, SystemViewBaseIO* first,
                                                            SystemViewBaseIO* second,
                                                            const SystemViewBaseInstance* stop)
{
    SystemViewBaseInstance* previous = instance;
    SystemViewBaseIO* previousIO = io;
    // Example: an agent in group G1, itself in group G2, with stop at the root. The first round
    // joins the agent to an implicit IO of G1, the second joins that IO to an implicit IO of G2,
    // and the climb returns G2 with its IO. An instance whose parent is already the stop gets no
    // segment and is returned unchanged. The stop group itself gets no implicit IO; the caller
    // adds the last segment there.
    for (SystemViewBaseGroupInstance* group = implicitIOsParent(instance); group && group != stop;
         group = implicitIOsParent(group)) {
        SystemViewIO* implicit = implicitIOFor(group, first, second);
        if (!implicit)
            break;
        addSegment(link, group, previous, previousIO, group, implicit);
        previous = group;
        previousIO = implicit;
    }
    return {previous, previousIO};
}
} // namespace

void SystemView::_addLink(SystemViewLink* link)
{
    Q_ASSERT(link && link->source() && link->destination());
    SystemViewBaseInstance* s = link->source();
    SystemViewBaseInstance* d = link->destination();
    SystemViewBaseGroupInstance* ps = s->parentGroup();
    SystemViewBaseGroupInstance* pd = d->parentGroup();
    // The first three cases need no segments, since one group sees both ends: the common parent of
    // two siblings, or a group linked with its own direct child. That group holds the link whole.
    if (ps && pd && ps == pd) {
        ps->addLink(link);
    } else if (s->isGroup() && s == pd) {
        pd->addLink(link);
    } else if (d->isGroup() && d == ps) {
        ps->addLink(link);
    } else if (link->useTriggerIOs()) {
        // A link on a trigger is not cut into segments even when it crosses several groups. It is
        // held by the end that encloses the other, or else by the lowest common ancestor, and is
        // drawn in front.
        link->setonFront(true);
        SystemViewBaseGroupInstance* holder = nullptr;
        if (viewEncloses(s, d))
            holder = qobject_cast<SystemViewBaseGroupInstance*>(s);
        else if (viewEncloses(d, s))
            holder = qobject_cast<SystemViewBaseGroupInstance*>(d);
        else
            holder = s->lowestCommonAncestor(d);
        Q_ASSERT_X(holder, "SystemView::_addLink", "(link involving a trigger) instances don't have a common ancestor");
        if (holder)
            holder->addLink(link);
    } else {
        // This link is shown by its segments, which the groups hold, so no single group can own
        // it. The view becomes its QObject parent and destroys it at the latest with itself.
        link->setParent(this);
        SystemViewBaseIO* sio = link->sourceIO();
        SystemViewBaseIO* dio = link->destinationIO();
        Q_ASSERT(sio && dio);
        const bool sourceEncloses = viewEncloses(s, d);
        // By the rule of canCreateLink, equal directions mean that one end encloses the other, and
        // opposite directions that neither does.
        if (sio->isInput() == dio->isInput()) {
            Q_ASSERT_X(sourceEncloses || viewEncloses(d, s), "SystemView::_addLink",
                       "(link between 2 inputs or 2 outputs) instances are not ancestor and descendant");
            SystemViewBaseInstance* inner = sourceEncloses ? d : s;
            SystemViewBaseIO* innerIO = sourceEncloses ? dio : sio;
            SystemViewBaseInstance* outer = sourceEncloses ? s : d;
            SystemViewBaseIO* outerIO = sourceEncloses ? sio : dio;
            // The climb starts at the inner end and stops below the outer one. Example: group G
            // encloses group H, which holds agent B, and an input of G is linked to an input of B.
            // The climb adds the segment from B to an implicit input of H, held by H; the last
            // segment, from that input to the input of G, is added below and held by G.
            const auto [top, topIO] = climb(link, inner, innerIO, innerIO, outerIO, outer);
            Q_ASSERT_X(top->parentGroup() == outer, "SystemView::_addLink",
                       "(link between 2 inputs or 2 outputs) Failed to create last intermediate link "
                       "(descendant -> ancestor)");
            addSegment(link, qobject_cast<SystemViewBaseGroupInstance*>(outer), top, topIO, outer, outerIO);
        } else {
            Q_ASSERT_X(!sourceEncloses && !viewEncloses(d, s), "SystemView::_addLink",
                       "(link between input and output) instances are ancestor and descendant");
            // Both ends climb to just below the common ancestor, where one last segment joins
            // them. Example: A in group G1 and B in group G2, both groups in the root, give three
            // segments: A to G1, B to G2, and G1 to G2 in the root. In each climb the IO of the
            // climbing side is passed first and the far one second.
            SystemViewBaseGroupInstance* common = s->lowestCommonAncestor(d);
            Q_ASSERT_X(common, "SystemView::_addLink",
                       "(link between input and output) instances don't have a common ancestor");
            const auto [sourceTop, sourceTopIO] = climb(link, s, sio, sio, dio, common);
            const auto [destinationTop, destinationTopIO] = climb(link, d, dio, dio, sio, common);
            if (common)
                addSegment(link, common, destinationTop, destinationTopIO, sourceTop, sourceTopIO);
        }
    }
    // List and index have to take the link together: getLink by ends searches the index, while the
    // other lookups walk the list. The list also gives the order in which links are saved.
    _links.append(link);
    _linkIndex.add(link);
    link->incrementLinksCountAtBothEnds();
    // A link destroyed by its group (with the group, or when an end instance leaves it) must not
    // stay behind in the view's lists: it tells the view as it goes.
    link->_view = this;
}

void SystemView::moveLinkToIndex(SystemViewLink* link, qsizetype index)
{
    // A link the view does not list is ignored. The index needs no change, since it finds links by
    // their ends and not by their place.
    const qsizetype from = _links.indexOf(link);
    if (from < 0)
        return;
    const qsizetype last = _links.size() - 1;
    // With five links, index 9 and index -1 both become 4, the last place.
    const qsizetype to = (index < 0 || index > last) ? last : index;
    if (from != to)
        _links.move(from, to);
}

void SystemView::_forgetLink(SystemViewLink* link)
{
    // The index answers first, so a link that is not listed does not cost a search through the
    // whole list.
    if (_linkIndex.contains(link)) {
        _linkIndex.remove(link);
        _links.removeOne(link);
    }
    // With this pointer cleared, the destruction of the link no longer reports back to the view,
    // which has already dropped it.
    link->_view = nullptr;
    link->_forwarding = Forwarding::None;
    // The set holds bare addresses. An entry left behind could match a later link allocated at the
    // same address and silence its report.
    _reportedForwardingLoops.remove(link);
}

// --- Deletion -----------------------------------------------------------------------------------

bool SystemView::deleteLink(SystemViewLink* link)
{
    Q_ASSERT(link);
    return _deleteLink(link);
}

void SystemView::_deleteLinks(const QList<SystemViewLink*>& links)
{
    for (SystemViewLink* link : links) {
        if (link)
            _deleteLink(link);
    }
}

bool SystemView::_deleteLinkOfViewOnly(SystemViewLink* link)
{
    // The flag holds back the requests in _deleteLink and returns to its former value on leaving,
    // so calls may be nested.
    const QScopedValueRollback held(_linkRequestsHeld, true);
    return _deleteLink(link);
}

bool SystemView::_deleteLink(SystemViewLink* link)
{
    Q_ASSERT(link);
    if (!link)
        return true;
    // Forwarding stops before the requests below go out, so a value written by a slot they reach
    // no longer travels along this link.
    link->_forwarding = Forwarding::None;
    SystemViewBaseInstance* s = link->source();
    SystemViewBaseIO* sio = link->sourceIO();
    SystemViewBaseInstance* d = link->destination();
    SystemViewBaseIO* dio = link->destinationIO();
    Q_ASSERT(s && sio && d && dio);
    if (s && sio && d && dio) {
        // The cases follow those of _connectLink and undo what each of them did. They run while
        // the link is still listed, because its ends and the other links of a splitter are needed
        // to name what has to be dropped.
        if (viewIsSplitter(d) && !viewIsSplitter(s)) {
            // Removing the link into a splitter cuts off every agent behind it. Example: output
            // out of S feeds a splitter that serves X and Y; each running agent of X and of Y is
            // asked to drop its split on S and out. The links behind the splitter stay in the
            // view. When requests are held, the empty list skips the loop.
            for (SystemViewLink* out : _linkRequestsHeld ? QList<SystemViewLink*>()
                                                         : getDestinationLinksOfSplitter(viewSplitterOf(d))) {
                auto* target = qobject_cast<SystemViewClassInstance*>(out->destination());
                if (!target || !out->destinationIO())
                    continue;
                for (RunningAgentInfo* info : runningAgentsOf(target))
                    Q_EMIT splitRequest(info, out->destinationIO()->name(), s->name(), sio->name(), false);
            }
        } else if (viewIsSplitter(s)) {
            auto* target = qobject_cast<SystemViewClassInstance*>(d);
            if (!_linkRequestsHeld && target && target->isAgent() && runningClassInstance(target)) {
                // The agent knows its split by the agent and output in front of the splitter, not
                // by the splitter itself. Without a link into the splitter there is no such name,
                // and nothing is sent.
                if (SystemViewLink* sourceLink = getSourceLinkOfSplitter(viewSplitterOf(s))) {
                    Q_ASSERT(sourceLink->source() && sourceLink->sourceIO());
                    for (RunningAgentInfo* info : runningAgentsOf(target))
                        Q_EMIT splitRequest(info, dio->name(), sourceLink->source()->name(),
                                            sourceLink->sourceIO()->name(), false);
                }
            }
        } else if (s->isTool() || d->isTool()) {
            // _connectLink counted this link on its source IO. The entry goes with the last link,
            // so an IO that is absent from the table reads as zero in needToPropagateValueToIO.
            if (auto count = _propagatingLinksByIO.find(sio); count != _propagatingLinksByIO.end()) {
                if (count.value() > 1)
                    --count.value();
                else
                    _propagatingLinksByIO.erase(count);
            }
        } else if (qobject_cast<SystemViewClassInstance*>(s) && s->isAgent()) {
            // The same request as in _connectLink with the last argument false, sent to the
            // receiving side because that agent holds the mapping.
            if (SystemViewClassInstance* target = _linkRequestsHeld ? nullptr : runningClassInstance(d)) {
                for (RunningAgentInfo* info : runningAgentsOf(target))
                    Q_EMIT mappingRequest(info, dio->name(), s->name(), sio->name(), false);
            }
        }
    }
    // This has to come last: it destroys the link, and the ends read above may not be asked of it
    // afterwards.
    _takeOutLink(link);
    return true;
}

void SystemView::_takeOutLink(SystemViewLink* link)
{
    // The view lets go of the link first, so that nothing in its lists points to it when it is
    // destroyed further down.
    _forgetLink(link);
    if (link->hasSubLinks()) {
        // The segments are copied because clear() detaches them from the link. Clearing comes
        // before the test below, so that isInLinkchain answers for the other links that share a
        // segment and not for this one; a segment still in use stays.
        const QList<SystemViewSubLink*> subLinks = link->subLinks();
        link->clear();
        for (SystemViewSubLink* subLink : subLinks) {
            if (subLink->isInLinkchain())
                continue;
            SystemViewBaseGroupInstance* group = subLink->parentAsGroup();
            Q_ASSERT(group);
            if (group)
                group->removeLink(subLink);
            else
                delete subLink;
        }
    }
    SystemViewBaseGroupInstance* group = link->parentAsGroup();
    // When the group reports that it removed the link, nothing is left to do. A link without a
    // group, or one its group does not know, is destroyed here.
    if (!group || !group->removeLink(link)) {
        link->clear();
        delete link;
    }
}

// --- Lookups ------------------------------------------------------------------------------------
// Plain loops on the GUI thread (see the instance lookups): the tests compare a few pointers.

template <typename Test>
QList<SystemViewLink*> SystemView::_filterLinks(Test test) const
{
    // The result is a list of its own in the order of the view, so a caller can delete links while
    // walking it without disturbing the walk.
    QList<SystemViewLink*> result;
    for (SystemViewLink* link : _links) {
        if (link && test(link))
            result.append(link);
    }
    return result;
}

SystemViewLink* SystemView::getLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                    SystemViewBaseIO* ioB) const
{
    if (_links.isEmpty())
        return nullptr;
    Q_ASSERT(a && ioA && b && ioB);
    if (!a || !ioA || !b || !ioB)
        return nullptr;
    // The view's index follows its list exactly (links leave it when destroyed).
    const auto listed = [](const SystemViewBaseLink*) { return true; };
    // The cast down is valid because _addLink, the one place that fills this index, puts in
    // SystemViewLink objects.
    return static_cast<SystemViewLink*>(_linkIndex.find(a, ioA, b, ioB, listed));
}

SystemViewLink* SystemView::getLink(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    // Keys are not indexed, so this walks the list and returns the first match.
    for (SystemViewLink* link : _links) {
        if (link && link->key() == key)
            return link;
    }
    return nullptr;
}

SystemViewLink* SystemView::getLink(const QString& sourceUuid, SystemViewIOSubType::Value sourceSubType,
                                    const QString& sourceIOName, const QString& destinationUuid,
                                    SystemViewIOSubType::Value destinationSubType,
                                    const QString& destinationIOName) const
{
    if (_links.isEmpty() || sourceUuid.isEmpty() || destinationUuid.isEmpty())
        return nullptr;
    // An unknown uuid leaves its instance null, and the null then passes through the IO lookup to
    // the test below, so a reference that cannot be resolved gives null and no assertion.
    SystemViewBaseInstance* source = getInstanceByUuid(sourceUuid);
    SystemViewBaseInstance* destination = getInstanceByUuid(destinationUuid);
    SystemViewBaseIO* sourceIO = source ? source->getIO(sourceSubType, sourceIOName, false) : nullptr;
    SystemViewBaseIO* destinationIO = destination ? destination->getIO(destinationSubType, destinationIOName, false)
                                                  : nullptr;
    if (!sourceIO || !destinationIO)
        return nullptr;
    return getLink(source, sourceIO, destination, destinationIO);
}

QList<SystemViewLink*> SystemView::getLinksForInstanceIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    return _filterLinks([io](SystemViewLink* link) { return link->sourceIO() == io || link->destinationIO() == io; });
}

QList<SystemViewLink*> SystemView::getLinksForInstanceIOAsSource(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    return _filterLinks([io](SystemViewLink* link) { return link->sourceIO() == io; });
}

QList<SystemViewLink*> SystemView::getLinksForInstanceIOAsDestination(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    return _filterLinks([io](SystemViewLink* link) { return link->destinationIO() == io; });
}

QList<SystemViewLink*> SystemView::getLinksForInstance(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    return _filterLinks([instance](SystemViewLink* link) {
        return link->source() == instance || link->destination() == instance;
    });
}

QList<SystemViewLink*> SystemView::getLinksForInstanceAsSource(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    return _filterLinks([instance](SystemViewLink* link) { return link->source() == instance; });
}

QList<SystemViewLink*> SystemView::getLinksForInstanceAsDestination(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    return _filterLinks([instance](SystemViewLink* link) { return link->destination() == instance; });
}

QList<SystemViewLink*> SystemView::getLinksForInstanceAndDescendants(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    // An instance that is no group has nothing inside it, so comparing its own ends is enough and
    // saves the walk up the tree for every link.
    if (!instance || !instance->isGroup())
        return instance ? getLinksForInstance(instance) : QList<SystemViewLink*>();
    return _filterLinks([instance](SystemViewLink* link) {
        // One end is enough here, so links that lead out of the group are included. A link with
        // both ends inside is still listed once, since the list of links is walked and not the
        // descendants.
        return viewIsSelfOrInside(link->source(), instance) || viewIsSelfOrInside(link->destination(), instance);
    });
}

QList<SystemViewLink*> SystemView::getInnerLinksForInstance(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    if (!instance || !instance->isGroup())
        return {};
    return _filterLinks([instance](SystemViewLink* link) {
        // Both ends have to be the group or lie in it. A link from an input of the group to a
        // child counts as inner; a link from that child to an instance outside does not. Without a
        // group the answer is empty, as an instance cannot be linked to itself.
        return viewIsSelfOrInside(link->source(), instance) && viewIsSelfOrInside(link->destination(), instance);
    });
}

void SystemView::sortLinks(QList<SystemViewLink*>& links, bool descending) const
{
    if (links.isEmpty())
        return;
    // The places are collected once, so each comparison of the sort costs two hash lookups and not
    // two searches through the list.
    QHash<const SystemViewLink*, qsizetype> positions;
    positions.reserve(_links.size());
    for (qsizetype i = 0; i < _links.size(); ++i)
        positions.insert(_links.at(i), i);
    // A link that is not in the view gets -1, which puts it before the others in ascending order
    // and after them in descending order.
    auto position = [&positions](const SystemViewLink* link) { return positions.value(link, -1); };
    // Null entries after every link: a comparison false both ways for them is no ordering, and the
    // sort then put the links themselves out of order.
    std::sort(links.begin(), links.end(), [&](const SystemViewLink* a, const SystemViewLink* b) {
        if (!a || !b)
            return a && !b;
        return descending ? position(a) > position(b) : position(a) < position(b);
    });
}

// --- JSON ---------------------------------------------------------------------------------------

QJsonObject SystemView::exportLinksToJson(const QList<SystemViewLink*>& links)
{
    QJsonArray mappings;
    QJsonArray splits;
    QJsonArray others;
    for (SystemViewLink* link : links) {
        if (!link)
            continue;
        // (an IO going takes its links: a link reads back only with both its ends)
        if (!link->source() || !link->sourceIO() || !link->destination() || !link->destinationIO()) {
            qWarning() << "A link without both its ends is not saved" << link;
            continue;
        }
        // The type decides the array below, so it is brought up to date first. A type that is
        // neither a mapping nor a split lands among the others.
        link->updateType();
        switch (link->type()) {
        case SystemViewLinkType::MAPPING:
            mappings.append(link->exportToJsonObject());
            break;
        case SystemViewLinkType::SPLIT:
            splits.append(link->exportToJsonObject());
            break;
        default:
            others.append(link->exportToJsonObject());
            break;
        }
    }
    QJsonObject json;
    // An array without entries is left out altogether, so a reader has to treat a missing key as
    // "no links of that kind".
    if (!mappings.isEmpty())
        json.insert(JSON_KEY_LINKS_MAPPINGS, mappings);
    if (!splits.isEmpty())
        json.insert(JSON_KEY_LINKS_SPLITS, splits);
    if (!others.isEmpty())
        json.insert(JSON_KEY_LINKS_OTHERS, others);
    return json;
}

QJsonObject SystemView::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_NAME, _name);
    // Children and links are written when there are any; an empty view exports just its name.
    if (_rootInstance.hasInstances())
        json.insert(JSON_KEY_CHILDREN, _rootInstance.exportInstancesToJsonArray(true));
    if (!_links.isEmpty())
        json.insert(JSON_KEY_LINKS, exportLinksToJson(_links));
    return json;
}

namespace {
// One end of a generic link object: its instance and IO, or an error message.
struct LinkEnd
{
    SystemViewBaseInstance* instance = nullptr;
    SystemViewBaseIO* io = nullptr;
    QString uuid;
    QString typeText;
    QString name;
    SystemViewIOSubType::Value subType = SystemViewIOSubType::UNKNOWN;
    // Set when the IO that was found bears another name than the one the JSON asked for.
    bool usedFallback = false;
};

void addLinkJsonError(QList<JsonDocumentError>* errors, const QString& message)
{
    // Callers that do not want the messages pass null; the failure still shows in the null link
    // returned.
    if (errors)
        errors->append(JsonDocumentError(message));
}
} // namespace

SystemViewLink* SystemView::createLinkFromJson(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                               const QString& path)
{
    // An empty object gives null without an error entry.
    if (json.isEmpty())
        return nullptr;
    using L = SystemViewBaseLink;
    LinkEnd ends[2];
    const QString instanceKeys[2] = {L::JSON_KEY_SOURCE, L::JSON_KEY_DESTINATION};
    const QString ioKeys[2] = {L::JSON_KEY_SOURCE_IO, L::JSON_KEY_DESTINATION_IO};
    // Both instances are resolved before either IO is looked at, so a missing instance is the
    // problem reported even when an IO is faulty too. Reading stops at the first error. The
    // instances therefore have to be registered before their links are read.
    for (int i = 0; i < 2; ++i) {
        LinkEnd& end = ends[i];
        end.uuid = json.value(instanceKeys[i]).toString();
        if (end.uuid.isEmpty()) {
            addLinkJsonError(errors, QStringLiteral("%1.%2 is not defined").arg(path, instanceKeys[i]));
            return nullptr;
        }
        end.instance = getInstanceByUuid(end.uuid);
        if (!end.instance) {
            addLinkJsonError(errors, QStringLiteral("%1.%2 Instance with UUID '%3' not found").arg(path, instanceKeys[i], end.uuid));
            return nullptr;
        }
    }
    for (int i = 0; i < 2; ++i) {
        LinkEnd& end = ends[i];
        const QString& key = ioKeys[i];
        if (!json.contains(key)) {
            addLinkJsonError(errors, QStringLiteral("%1.%2 is not defined").arg(path, key));
            return nullptr;
        }
        if (!json.value(key).isObject()) {
            addLinkJsonError(errors, QStringLiteral("%1.%2 must be an object").arg(path, key));
            return nullptr;
        }
        const QJsonObject io = json.value(key).toObject();
        if (!io.contains(L::JSON_KEY_IO_TYPE)) {
            addLinkJsonError(errors, QStringLiteral("%1.%2.%3 is not defined").arg(path, key, L::JSON_KEY_IO_TYPE));
            return nullptr;
        }
        end.typeText = io.value(L::JSON_KEY_IO_TYPE).toString();
        bool ok = false;
        const int subType = SystemViewIOSubType::instance()->enumFromKey(end.typeText, &ok);
        if (!ok) {
            addLinkJsonError(errors,
                     QStringLiteral("%1.%2.%3 has an unknown type '%4").arg(path, key, L::JSON_KEY_IO_TYPE, end.typeText));
            return nullptr;
        }
        end.subType = SystemViewIOSubType::Value(subType);
        // Plain inputs and outputs are found by name, so the name is required. For the other
        // subtypes it stays empty and the subtype alone selects the IO.
        if (end.subType == SystemViewIOSubType::INPUT || end.subType == SystemViewIOSubType::OUTPUT) {
            if (!io.contains(L::JSON_KEY_IO_NAME)) {
                addLinkJsonError(errors, QStringLiteral("%1.%2.%3 is not defined").arg(path, key, L::JSON_KEY_IO_NAME));
                return nullptr;
            }
            // The name is cleaned before the lookup and before the comparison below, so the clean
            // form is what decides whether a fallback was used.
            end.name = ArbeloUtils::cleanIOName(io.value(L::JSON_KEY_IO_NAME).toString());
        }
        end.io = end.instance->getIO(end.subType, end.name, true);
        if (!end.io) {
            addLinkJsonError(errors, QStringLiteral("%1.%2 (%3, %4) not found").arg(path, key, end.typeText, end.name));
            return nullptr;
        }
        // A difference in name means getIO answered with another IO than the one asked for.
        // Example: the JSON asks for input "a" and the IO returned is called "b", so the end is
        // marked.
        end.usedFallback = (end.subType == SystemViewIOSubType::INPUT || end.subType == SystemViewIOSubType::OUTPUT)
            && end.io->name() != end.name;
    }
    // The link is connected at once, so reading it can send requests to agents that are already
    // running.
    SystemViewLink* link =
        _createLinkWithConditionalConnect(ends[0].instance, ends[0].io, ends[1].instance, ends[1].io, true);
    if (!link) {
        SystemViewIOSubType* subTypes = SystemViewIOSubType::instance();
        addLinkJsonError(errors, QStringLiteral("%1 failed to create link between (%2, (%3, %4)) and (%5, (%6, %7))")
                             .arg(path, ends[0].uuid, subTypes->enumToKey(ends[0].subType), ends[0].name, ends[1].uuid,
                                  subTypes->enumToKey(ends[1].subType), ends[1].name));
        return nullptr;
    }
    // The link now names another IO than its JSON did, so the document differs from what was read
    // although no undo command records it.
    if (ends[0].usedFallback || ends[1].usedFallback)
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return link;
}

// --- Running agents: connecting links -----------------------------------------------------------

void SystemView::_connectLink(SystemViewLink* link)
{
    Q_ASSERT(link && link->source() && link->sourceIO() && link->destination() && link->destinationIO());
    if (!link || !link->source() || !link->sourceIO() || !link->destination() || !link->destinationIO())
        return;
    SystemViewBaseInstance* s = link->source();
    SystemViewBaseIO* sio = link->sourceIO();
    SystemViewBaseInstance* d = link->destination();
    SystemViewBaseIO* dio = link->destinationIO();
    // Splitters are tested before tools, at both ends. A splitter is itself a tool instance, and
    // its links stand for splits that the agents carry out, so they leave here without a
    // forwarding mode.
    if (viewIsSplitter(s)) {
        SystemViewClassInstance* target = runningClassInstance(d);
        // The split can be requested once both halves are known: the output in front of the
        // splitter and a running agent behind it. If the link into the splitter is still missing,
        // nothing is sent now; connecting that link later sends the requests for the agents
        // behind.
        SystemViewLink* sourceLink = target ? getSourceLinkOfSplitter(viewSplitterOf(s)) : nullptr;
        if (!sourceLink)
            return;
        Q_ASSERT(qobject_cast<SystemViewClassInstance*>(sourceLink->source()) && sourceLink->sourceIO());
        for (RunningAgentInfo* info : runningAgentsOf(target))
            Q_EMIT splitRequest(info, dio->name(), sourceLink->source()->name(), sourceLink->sourceIO()->name(), true);
        return;
    }
    if (s->isTool()) {
        link->_forwarding = d->isTool() ? Forwarding::ToolToTool : Forwarding::ToolToInstance;
        return;
    }
    if (viewIsSplitter(d)) {
        // The second half of the same rule: a link into a splitter completes the splits of the
        // agents already linked behind it. Example: with X and Y behind the splitter, each running
        // agent of both gets a request naming its own input and this source.
        for (SystemViewLink* out : getDestinationLinksOfSplitter(viewSplitterOf(d))) {
            SystemViewClassInstance* target = out->destinationIO() ? runningClassInstance(out->destination()) : nullptr;
            if (!target)
                continue;
            for (RunningAgentInfo* info : runningAgentsOf(target))
                Q_EMIT splitRequest(info, out->destinationIO()->name(), s->name(), sio->name(), true);
        }
        return;
    }
    if (d->isTool()) {
        // The same mode as between two tools, as the value is written to the tool's input in the
        // editor in both cases.
        link->_forwarding = Forwarding::ToolToTool;
        // Counts the links from this output of an instance to tools. needToPropagateValueToIO
        // reads the count, and _deleteLink takes it down again.
        ++_propagatingLinksByIO[sio];
        return;
    }
    if (d->isAgent() && s->isAgent()) {
        // The request goes to the agent that owns the input, although the link runs the other way.
        // Example: for S.out linked to R.in, each running agent of R receives the input "in", the
        // agent name "S" and the output "out". When R is not running nothing is sent.
        if (SystemViewClassInstance* target = runningClassInstance(d)) {
            Q_ASSERT(!dio->name().isEmpty() && !s->name().isEmpty() && !sio->name().isEmpty());
            for (RunningAgentInfo* info : runningAgentsOf(target))
                Q_EMIT mappingRequest(info, dio->name(), s->name(), sio->name(), true);
        }
    }
    // Set for agents too, running or not: _forwardValue decides at each value whether the editor
    // has anything to pass on.
    link->_forwarding = Forwarding::InstanceToInstance;
}

void SystemView::_forwardValue(SystemViewLink* link, Forwarding kind)
{
    SystemViewBaseInstance* s = link->source();
    SystemViewBaseIO* sio = link->sourceIO();
    SystemViewBaseInstance* d = link->destination();
    SystemViewBaseIO* dio = link->destinationIO();
    // An end may have gone since the link was connected, so the ends are tested for every value.
    if (!s || !sio || !d || !dio)
        return;
    // A value written back into a link it already travelled (a cycle of links through tools that
    // copy their inputs to their outputs) or along a very long chain stops here, reported once.
    if (_forwardingDepth >= MAXIMUM_FORWARDING_DEPTH) {
        if (!_reportedForwardingLoops.contains(link)) {
            _reportedForwardingLoops.insert(link);
            qWarning().noquote() << QStringLiteral("Value forwarding stopped after %1 links: link from '%2' (%3) to "
                                                   "'%4' (%5) is part of a cycle or of a too long chain")
                                        .arg(MAXIMUM_FORWARDING_DEPTH)
                                        .arg(s->name(), sio->name(), d->name(), dio->name());
        }
        return;
    }
    // The depth goes down again on each of the returns below. It counts nested calls: a write to
    // an IO can set off the next link before this call is over. Calls that enter at depth 0 to 63
    // pass, and one that finds 64 is stopped above.
    struct DepthGuard
    {
        int& depth;
        explicit DepthGuard(int& value)
            : depth(value)
        {
            ++depth;
        }
        ~DepthGuard() { --depth; }
    } guard(_forwardingDepth);

    if (kind == Forwarding::ToolToTool) {
        // The context is set before the write, because the write can trigger the next link of the
        // chain, and that link reads the context from this IO.
        dio->setcurrentSimulationContext(sio->currentSimulationContext());
        dio->write(sio->currentValue(), sio->currentTimestamp());
        return;
    }
    // The number of links that start at the destination IO: above zero, the value has to travel on
    // inside the editor.
    const qint64 feeds = dio->linksCountAsSource();
    auto* viewIO = qobject_cast<SystemViewIO*>(dio);
    SystemViewClassInstance* target = runningClassInstance(d);
    // The editor sends the value itself when a tool, or an instance that is no agent, feeds a
    // running agent. From one agent to another it does not, since those agents were asked to set
    // up a mapping between them. Triggers are left out.
    const bool toAgents = !dio->isTrigger() && d->isAgent() && target && viewIO
        && (kind == Forwarding::ToolToInstance || !s->isAgent());
    if (toAgents) {
        for (RunningAgentInfo* info : runningAgentsOf(target))
            Q_EMIT sendIoValueToSystemAgentRequest(info, viewIO, sio->valueType(), sio->currentValue());
        // With nothing linked behind this IO the request to the agents is enough, and the value is
        // not written in the view.
        if (feeds <= 0)
            return;
        dio->setcurrentSimulationContext(sio->currentSimulationContext());
        dio->write(sio->currentValue(), sio->currentTimestamp());
        return;
    }
    dio->setcurrentSimulationContext(sio->currentSimulationContext());
    if (feeds <= 0) {
        // No link reads this IO, so the signal goes out without the value being stored by a write.
        dio->emitWrittenSignal();
        return;
    }
    dio->write(sio->currentValue(), sio->currentTimestamp());
}

// --- Running agents: mappings and splits --------------------------------------------------------

QList<SystemViewLink*> SystemView::mappings() const
{
    return _filterLinks([](SystemViewLink* link) { return link->type() == SystemViewLinkType::MAPPING; });
}

QList<SystemViewLink*> SystemView::splits() const
{
    return _filterLinks([](SystemViewLink* link) { return link->type() == SystemViewLinkType::SPLIT; });
}

QList<SystemViewLink*> SystemView::otherLinks() const
{
    return _filterLinks([](SystemViewLink* link) { return link->type() == SystemViewLinkType::LINK; });
}

bool SystemView::canCreateMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                  SystemViewBaseIO* ioB) const
{
    // canCreateLink has to come first, as it turns away null instances before they are asked
    // whether they are agents.
    return canCreateLink(a, ioA, b, ioB) && a->isAgent() && b->isAgent();
}

SystemViewLink* SystemView::createMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                          SystemViewBaseInstance* b, SystemViewBaseIO* ioB)
{
    if (!canCreateMapping(a, ioA, b, ioB))
        return nullptr;
    SystemViewLink* link = SystemViewLink::_createLink(SystemViewLinkType::MAPPING, a, ioA, b, ioB);
    // The mapping is added without _connectLink, so no request goes out.
    // addMissingMappingsOrSplits needs this: it draws mappings that the agent already holds.
    // addMapping is the way that does send requests.
    _addLink(link);
    return link;
}

void SystemView::reserveLinks(qsizetype count)
{
    // Only for a large batch: reserving a few more each time would copy the tables each time.
    if (count <= 64)
        return;
    // Growing to at least twice the capacity keeps the number of copies low when several batches
    // follow each other. Example: 100 links, capacity 128 and 100 more to come need 200 places, so
    // max(200, 256) reserves 256.
    if (_links.size() + count > _links.capacity())
        _links.reserve(std::max(_links.size() + count, 2 * _links.capacity()));
    _linkIndex.reserve(_linkIndex.size() + count);
}

bool SystemView::addMapping(SystemViewLink* link)
{
    Q_ASSERT(link);
    if (!link || _linkIndex.contains(link))
        return false;
    _addLink(link);
    _connectLink(link);
    return true;
}

bool SystemView::addSplit(SystemViewLink* link)
{
    // Splits need no path of their own, since _connectLink recognises them by the splitter at one
    // end.
    return addMapping(link);
}

bool SystemView::canCreateSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                SystemViewBaseIO* ioB) const
{
    if (!canCreateLink(a, ioA, b, ioB))
        return false;
    SystemViewToolInstance* splitter = nullptr;
    SystemViewBaseInstance* agent = nullptr;
    SystemViewBaseIO* agentIO = nullptr;
    // One end has to be a splitter and the other a class instance, in either order. Two splitters,
    // or a splitter and another tool, are refused.
    if (viewIsSplitter(a) && qobject_cast<SystemViewClassInstance*>(b)) {
        splitter = viewSplitterOf(a);
        agent = b;
        agentIO = ioB;
    } else if (qobject_cast<SystemViewClassInstance*>(a) && viewIsSplitter(b)) {
        splitter = viewSplitterOf(b);
        agent = a;
        agentIO = ioA;
    } else {
        return false;
    }
    if (!agent->isAgent())
        return false;
    // An output feeds one splitter at most. Further receivers are added behind the existing
    // splitter, which is how getSplitterFromSourceIO can return a single answer.
    if (!agentIO->isInput() && getSplitterFromSourceIO(agentIO))
        return false;
    // One link between a splitter and an instance is the limit, in either direction. An agent
    // therefore cannot take its own output back through the splitter, nor have two of its inputs
    // served by it.
    if (isSplitterLinkedToInstance(splitter, agent))
        return false;
    return !agentIO->isTrigger();
}

bool SystemView::canCreateOmbSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                   SystemViewBaseIO* ioB) const
{
    if (!a || !ioA || !b || !ioB || !a->isAgent() || !b->isAgent())
        return false;
    // The ends may come in any order. They are sorted into source and destination first, because
    // the splitter is looked for on the source IO.
    const bool aFirst = SystemViewBaseLink::firstInstanceIsSource(a, ioA, b, ioB);
    SystemViewBaseInstance* source = aFirst ? a : b;
    SystemViewBaseIO* sourceIO = aFirst ? ioA : ioB;
    SystemViewBaseInstance* destination = aFirst ? b : a;
    SystemViewBaseIO* destinationIO = aFirst ? ioB : ioA;
    if (_links.isEmpty())
        return true;
    for (SystemViewLink* link : _links) {
        Q_ASSERT(link);
        if (!link || link->sourceIO() != sourceIO || !viewIsSplitter(link->destination()))
            continue;
        SystemViewBaseInstance* splitter = link->destination();
        SystemViewBaseIO* input = splitter->getIO(SystemViewIOSubType::INPUT, VIEW_SPLITTER_INPUT, false);
        SystemViewBaseIO* output = splitter->getIO(SystemViewIOSubType::OUTPUT, VIEW_SPLITTER_OUTPUT, false);
        Q_ASSERT(input && output);
        if (!input || !output)
            return false;
        // The first splitter found on this output decides. Its link from the source already
        // exists, so the first test fails in that case and the second settles the answer: false
        // when the destination is already linked to this splitter, true when it can still be
        // added.
        return canCreateSplit(source, sourceIO, splitter, input)
            || canCreateSplit(splitter, output, destination, destinationIO);
    }
    // The output has no splitter yet, so createSplit would make one.
    return true;
}

bool SystemView::createSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                             SystemViewBaseIO* ioB)
{
    Q_ASSERT(a && ioA && b && ioB);
    const bool aFirst = SystemViewBaseLink::firstInstanceIsSource(a, ioA, b, ioB);
    SystemViewBaseInstance* source = aFirst ? a : b;
    SystemViewBaseIO* sourceIO = aFirst ? ioA : ioB;
    SystemViewBaseInstance* destination = aFirst ? b : a;
    SystemViewBaseIO* destinationIO = aFirst ? ioB : ioA;
    // An existing splitter on this output is used again. Example: splitting an output to X creates
    // a splitter and two links; splitting it to Y afterwards adds one link from the same splitter.
    SystemViewToolInstance* splitter = getSplitterFromSourceIO(sourceIO);
    if (!splitter) {
        SystemViewBaseInstance* created =
            createInstanceForTool(ReservedAgentAndToolFamilies::SPLITTER, QString(), true, QJsonObject());
        // The tool may be missing or be something other than a splitter. The created instance has
        // neither a parent nor a registration yet, so it is deleted here; deleting null does
        // nothing.
        splitter = viewSplitterOf(created);
        if (!splitter) {
            delete created;
            return false;
        }
        // createInstanceForTool leaves registration to its caller. Without it the splitter could
        // not be found by its uuid.
        _registerInstance(splitter);
        // The splitter starts at the position of the source, in the same group, so the two share
        // one coordinate system. Without such a group it goes to the root.
        const QPointF position(source->x(), source->y());
        if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(source->parent()))
            group->addInstanceAt(splitter, position);
        else if (_rootInstance.addInstance(splitter))
            splitter->setposition(position);
        SystemViewBaseIO* input = splitter->getIO(SystemViewIOSubType::INPUT, VIEW_SPLITTER_INPUT, false);
        Q_ASSERT(input);
        // Both links are added without _connectLink, so drawing a split that an agent already
        // holds sends no request back to it.
        if (input && canCreateSplit(source, sourceIO, splitter, input))
            _addLink(SystemViewLink::_createLink(SystemViewLinkType::SPLIT, source, sourceIO, splitter, input));
    }
    SystemViewBaseIO* output = splitter->getIO(SystemViewIOSubType::OUTPUT, VIEW_SPLITTER_OUTPUT, false);
    Q_ASSERT(output);
    if (output && canCreateSplit(splitter, output, destination, destinationIO))
        _addLink(SystemViewLink::_createLink(SystemViewLinkType::SPLIT, splitter, output, destination, destinationIO));
    return true;
}

SystemViewToolInstance* SystemView::getSplitterFromSourceIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    for (SystemViewLink* link : _links) {
        Q_ASSERT(link);
        if (!link || link->sourceIO() != io)
            continue;
        // An output can also have links to ordinary inputs. Those are passed over, and the search
        // goes on to the first link that ends at a splitter.
        if (SystemViewToolInstance* splitter = viewSplitterOf(link->destination()))
            return splitter;
    }
    return nullptr;
}

SystemViewLink* SystemView::getSourceLinkOfSplitter(SystemViewToolInstance* splitter) const
{
    Q_ASSERT(splitter && viewIsSplitter(splitter));
    // The first link that ends at the splitter names the output being split. Null means that
    // nothing feeds the splitter yet, which callers treat as "no split to request or compare".
    for (SystemViewLink* link : _links) {
        if (link && link->destination() == splitter)
            return link;
    }
    return nullptr;
}

QList<SystemViewLink*> SystemView::getDestinationLinksOfSplitter(SystemViewToolInstance* splitter) const
{
    Q_ASSERT(splitter && viewIsSplitter(splitter));
    return _filterLinks([splitter](SystemViewLink* link) { return link->source() == splitter; });
}

SystemViewLink* SystemView::getDestinationLinkOfSplitter(SystemViewToolInstance* splitter, SystemViewBaseIO* io) const
{
    Q_ASSERT(splitter && viewIsSplitter(splitter) && io);
    for (SystemViewLink* link : _links) {
        if (link && link->source() == splitter && link->destinationIO() == io)
            return link;
    }
    return nullptr;
}

bool SystemView::isSplitterLinkedToInstance(SystemViewToolInstance* splitter, SystemViewBaseInstance* instance) const
{
    Q_ASSERT(splitter && instance);
    // Both directions count, so canCreateSplit can refuse an agent that feeds the splitter as well
    // as one already served by it.
    return std::any_of(_links.cbegin(), _links.cend(), [splitter, instance](SystemViewLink* link) {
        return link
            && ((link->destination() == splitter && link->source() == instance)
                || (link->destination() == instance && link->source() == splitter));
    });
}

bool SystemView::needToPropagateValueToIO(SystemViewBaseIO* io) const
{
    if (!io)
        return false;
    // Links from instances to tools have their own count; the other reason to pass a value on is
    // any link that starts at this IO. A null IO needs nothing.
    if (_propagatingLinksByIO.value(io, 0) > 0)
        return true;
    return io->linksCountAsSource() > 0;
}

void SystemView::addMissingMappingsOrSplits(SystemViewLinkType::Value type, RunningAgentInfo* info)
{
    Q_ASSERT(info);
    if (!info || (type != SystemViewLinkType::SPLIT && type != SystemViewLinkType::MAPPING))
        return;
    // The document of the running agent is the reference here: what it holds and the view does not
    // show is drawn.
    const QJsonArray elements = type == SystemViewLinkType::SPLIT ? info->splitsJson() : info->mappingsJson();
    for (const QJsonValue& value : elements) {
        const QJsonObject element = value.toObject();
        const QString fromInput = element.value(QStringLiteral("fromInput")).toString();
        const QString toAgent = element.value(QStringLiteral("toAgent")).toString();
        const QString toOutput = element.value(QStringLiteral("toOutput")).toString();
        // An element without all three names cannot be matched to two IOs and is skipped; the
        // others are still handled.
        if (fromInput.isEmpty() || toAgent.isEmpty() || toOutput.isEmpty())
            continue;
        // The agent's own instance holds the input, and the sending agent is looked up by name.
        // Each lookup depends on the one before, so a single test of the output below covers an
        // unknown instance, input, agent or output.
        SystemViewClassInstance* instance = _classInstancesByAgentUuid.value(info->agentUuid());
        SystemViewBaseIO* input = instance ? instance->getIO(SystemViewIOSubType::INPUT, fromInput, false) : nullptr;
        SystemViewClassInstance* outputAgent = input ? getAgentByName(toAgent) : nullptr;
        SystemViewBaseIO* output = outputAgent ? outputAgent->getIO(SystemViewIOSubType::OUTPUT, toOutput, false)
                                               : nullptr;
        if (!output)
            continue;
        if (type == SystemViewLinkType::SPLIT) {
            // This is false for a split the view already shows, so the method can be run again on
            // the same document without drawing anything twice.
            if (canCreateOmbSplit(instance, input, outputAgent, output)) {
                qDebug() << "Missing split detected" << element;
                createSplit(instance, input, outputAgent, output);
            }
        } else if (canCreateMapping(instance, input, outputAgent, output)) {
            qDebug() << "Missing mapping detected" << element;
            // No request leaves for the new link, since the agent has this mapping already.
            createMapping(instance, input, outputAgent, output);
        }
    }
}

QList<SystemViewLink*> SystemView::getExtraMappings(SystemViewClassInstance* instance, RunningAgentInfo* info) const
{
    Q_ASSERT(instance && info);
    QList<SystemViewLink*> extra;
    if (!instance || !info)
        return extra;
    for (SystemViewLink* link : getLinksForInstance(instance)) {
        // An agent's document lists the mappings of its own inputs, so links that leave this
        // instance are not compared; they belong to the document of the agent at the other end.
        if (!link->source() || !link->sourceIO() || !link->destinationIO()
            || link->type() != SystemViewLinkType::MAPPING || link->destination() != instance)
            continue;
        // The reverse of addMissingMappingsOrSplits: a link whose three names are not in the
        // document is drawn in the view but not held by the agent.
        if (!documentHas(info->mappingsJson(), link->source()->name(), link->sourceIO()->name(),
                         link->destinationIO()->name()))
            extra.append(link);
    }
    return extra;
}

QList<QPair<SystemViewLink*, SystemViewLink*>> SystemView::getExtraSplits(SystemViewClassInstance* instance,
                                                                          RunningAgentInfo* info) const
{
    Q_ASSERT(instance && info);
    QList<QPair<SystemViewLink*, SystemViewLink*>> extra;
    if (!instance || !info)
        return extra;
    for (SystemViewLink* link : getLinksForInstance(instance)) {
        if (!link->source() || !link->sourceIO() || !link->destinationIO()
            || link->type() != SystemViewLinkType::SPLIT || link->destination() != instance)
            continue;
        Q_ASSERT(viewIsSplitter(link->source()));
        if (!viewIsSplitter(link->source()))
            continue;
        // The link on this instance starts at the splitter, so the agent and output that the
        // document names have to be taken from the link in front of it. A splitter that nothing
        // feeds stands for no split and is skipped.
        SystemViewLink* sourceLink = getSourceLinkOfSplitter(viewSplitterOf(link->source()));
        if (!sourceLink || !sourceLink->source() || !sourceLink->sourceIO())
            continue;
        // Each pair returned holds the link into the splitter first and the link to this instance
        // second. The first may appear in the results of other instances too, as agents behind one
        // splitter share it.
        if (!documentHas(info->splitsJson(), sourceLink->source()->name(), sourceLink->sourceIO()->name(),
                         link->destinationIO()->name()))
            extra.append(qMakePair(sourceLink, link));
    }
    return extra;
}
