/*
 * Implements the links of a system view: the link a user sees, the segments it is drawn with, an
 * index that finds links by their IOs, and the list through which an IO or instance reaches its
 * links. A link hooks one node into the list of each of its two instances and two IOs when it is
 * built; changes of value type, writes and destruction then travel from the owner of a list to the
 * links. Links and segments refer to each other in both directions, and both sides must be changed
 * together. IOs keep counts and resolved types set by their links, so clearing must give each back
 * exactly once, and is skipped when the ends are going too. Signal receivers may delete links, so
 * the walks and emissions here are written to survive that.
 */
#include "document/system/systemviewlink.h"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>
#include <QTimerEvent>

#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseio.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

const QString SystemViewBaseLink::JSON_KEY_SOURCE = QStringLiteral("source");
const QString SystemViewBaseLink::JSON_KEY_SOURCE_IO = QStringLiteral("sourceIO");
const QString SystemViewBaseLink::JSON_KEY_DESTINATION = QStringLiteral("destination");
const QString SystemViewBaseLink::JSON_KEY_DESTINATION_IO = QStringLiteral("destinationIO");
const QString SystemViewBaseLink::JSON_KEY_IO_TYPE = QStringLiteral("type");
const QString SystemViewBaseLink::JSON_KEY_IO_NAME = QStringLiteral("name");
const QString SystemViewLink::JSON_KEY_MAPPING_SPLIT_FROM = QStringLiteral("from");
const QString SystemViewLink::JSON_KEY_MAPPING_SPLIT_FROMINPUT = QStringLiteral("fromInput");
const QString SystemViewLink::JSON_KEY_MAPPING_SPLIT_TO = QStringLiteral("to");
const QString SystemViewLink::JSON_KEY_MAPPING_SPLIT_TOOUTPUT = QStringLiteral("toOutput");

namespace {
// Whether the instance is a group enclosing the other one.
bool linkEncloses(const SystemViewBaseInstance* group, const SystemViewBaseInstance* other)
{
    // False when either instance is null, so callers may pass an end that was already destroyed.
    return group && other && group->isGroup() && other->isDescendantOf(group);
}

// Qt's fuzzy point equality.
bool linkSamePoint(const QPointF& a, const QPointF& b)
{
    return a == b; // fuzzy in Qt 6 (absolute 1e-12 next to zero)
}

// Implicit tags name IOs by address; the first tag is the main one.
QString linkTagOf(const SystemViewBaseIO* io)
{
    return ArbeloUtils::qobjectAddressToString(io);
}

// The name is written only for plain inputs and outputs; an IO of another subtype is described by
// its type alone.
QJsonObject linkIOToJson(const SystemViewBaseIO* io)
{
    const SystemViewIOSubType::Value subType = io->subType();
    QJsonObject json;
    json.insert(SystemViewBaseLink::JSON_KEY_IO_TYPE, SystemViewIOSubType::instance()->enumToKey(subType));
    if (subType == SystemViewIOSubType::INPUT || subType == SystemViewIOSubType::OUTPUT)
        json.insert(SystemViewBaseLink::JSON_KEY_IO_NAME, io->name());
    return json;
}

bool linkIsSplitter(const SystemViewBaseInstance* instance)
{
    return ReservedAgentAndToolFamilies::isSplitter(instance);
}

bool linkIsClassInstance(const SystemViewBaseInstance* instance)
{
    // inherits() compares class names up the QObject hierarchy, so instances of derived classes
    // count as well.
    return instance && instance->inherits("SystemViewClassInstance");
}
} // namespace

// --- Base link ----------------------------------------------------------------------------------

SystemViewBaseLink::SystemViewBaseLink(bool isSubLink, SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                                       SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO,
                                       QObject* parent)
    : QObject(parent)
    , _isSubLink(isSubLink)
{
    // Without this, the QML engine could take ownership of a parentless link handed to it and
    // garbage-collect it while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Q_ASSERT(source && sourceIO && destination && destinationIO);
    _source = source;
    _sourceIO = sourceIO;
    _destination = destination;
    _destinationIO = destinationIO;
    // These two keep the original IO addresses after _onEndDestroyed() has nulled the live
    // pointers. The index builds its keys from them, so a link can still be found and removed once
    // an IO is gone.
    _firstSourceIO = sourceIO;
    _firstDestinationIO = destinationIO;
    // Indexed by role in the loop below, so the order must match the values of
    // SystemViewLinkEnd::Role. All four ends are dereferenced here and must not be null.
    SystemViewLinkEnds* lists[SystemViewLinkEnd::RoleCount] = {&source->linkEnds(), &sourceIO->linkEnds(),
                                                               &destination->linkEnds(), &destinationIO->linkEnds()};
    for (int role = 0; role < SystemViewLinkEnd::RoleCount; ++role) {
        _ends[role].link = this;
        _ends[role].role = SystemViewLinkEnd::Role(role);
        lists[role]->attach(&_ends[role]);
    }
}

// An end whose owner died first was already detached and has a null list; only the others are
// still hooked in and must leave, or their owner would walk over freed nodes.
SystemViewBaseLink::~SystemViewBaseLink()
{
    for (SystemViewLinkEnd& end : _ends) {
        if (end.list)
            end.list->detach(&end);
    }
}

// Called by the dying owner's list after the end was detached. The pointer is nulled before the
// signal, so a receiver reads null rather than a half-destroyed object. The default case is the
// destination IO.
void SystemViewBaseLink::_onEndDestroyed(SystemViewLinkEnd::Role role)
{
    switch (role) {
    case SystemViewLinkEnd::Source:
        _source = nullptr;
        Q_EMIT sourceChanged();
        break;
    case SystemViewLinkEnd::SourceIO:
        _sourceIO = nullptr;
        Q_EMIT sourceIOChanged();
        break;
    case SystemViewLinkEnd::Destination:
        _destination = nullptr;
        Q_EMIT destinationChanged();
        break;
    default:
        _destinationIO = nullptr;
        Q_EMIT destinationIOChanged();
        break;
    }
}

// Decides the direction of a link from two unordered ends. With different directions the output is
// the source. With equal ones the enclosure decides: two inputs make the enclosing group the
// source (its input feeds the inner one), two outputs make the inner instance the source. For
// example, two outputs with a enclosing b compare false with true, so b is the source. When
// neither encloses the other, the result depends on the argument order.
bool SystemViewBaseLink::firstInstanceIsSource(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                               SystemViewBaseInstance* b, SystemViewBaseIO* ioB)
{
    Q_ASSERT(a && ioA && b && ioB && a != b && ioA != ioB);
    if (ioA->isInput() != ioB->isInput())
        return !ioA->isInput();
    return ioA->isInput() == linkEncloses(a, b);
}

void SystemViewBaseLink::setisSelected(bool value)
{
    if (value == _isSelected)
        return;
    _isSelected = value;
    Q_EMIT isSelectedChanged();
}

// The pairs may be given in either order, but each IO must stay with its own instance.
bool SystemViewBaseLink::isSame(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                SystemViewBaseIO* ioB) const
{
    Q_ASSERT(a && ioA && b && ioB);
    return (_source == a && _sourceIO == ioA && _destination == b && _destinationIO == ioB)
        || (_source == b && _sourceIO == ioB && _destination == a && _destinationIO == ioA);
}

bool SystemViewBaseLink::useInstance(SystemViewBaseInstance* instance) const
{
    return instance && (_source == instance || _destination == instance);
}

bool SystemViewBaseLink::useInstanceOrDescendants(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance && _source);
    if (useInstance(instance))
        return true;
    return linkEncloses(instance, _source) || linkEncloses(instance, _destination);
}

bool SystemViewBaseLink::useIO(SystemViewBaseIO* io) const
{
    return io && (_sourceIO == io || _destinationIO == io);
}

bool SystemViewBaseLink::useImplicitIOs() const
{
    return (_sourceIO && _sourceIO->isImplicit()) || (_destinationIO && _destinationIO->isImplicit());
}

bool SystemViewBaseLink::useTriggerIOs() const
{
    return (_sourceIO && _sourceIO->isTrigger()) || (_destinationIO && _destinationIO->isTrigger());
}

// Null when the link has no parent or its parent is not a group.
SystemViewBaseGroupInstance* SystemViewBaseLink::parentAsGroup() const
{
    return qobject_cast<SystemViewBaseGroupInstance*>(parent());
}

// A user link counts at both its ends. A segment counts only on implicit border IOs, because its
// real ends are already counted by the link it draws.
bool SystemViewBaseLink::_countsOn(SystemViewBaseIO* io) const
{
    return io && (!_isSubLink || io->isImplicit());
}

// The constructor does not call this, yet _clear() takes the counts back without checking, so
// whoever holds the link must call it once after creation and not again.
void SystemViewBaseLink::incrementLinksCountAtBothEnds()
{
    Q_ASSERT(_sourceIO && _destinationIO);
    if (_countsOn(_sourceIO))
        _sourceIO->incrementLinksCountAsSource();
    if (_countsOn(_destinationIO))
        _destinationIO->incrementLinksCountAsDestination();
}

// Runs its body once; later calls return at the flag, so the counts cannot be taken back twice.
// When the link goes together with its ends, the IOs are left untouched. An IO destroyed earlier
// is null here and skipped by _countsOn().
void SystemViewBaseLink::_clear()
{
    if (_cleared)
        return;
    _cleared = true;
    if (_goesWithEnds)
        return;
    if (_countsOn(_sourceIO))
        _sourceIO->decrementLinksCountAsSource();
    if (_countsOn(_destinationIO))
        _destinationIO->decrementLinksCountAsDestination();
}

void SystemViewBaseLink::clear()
{
    _clear();
}

// Instances are identified by uuid, IOs by type and, where written, name. A link that lost an end
// gives an empty object when assertions are off.
QJsonObject SystemViewBaseLink::exportToJsonObject() const
{
    Q_ASSERT(_source && _sourceIO && _destination && _destinationIO);
    QJsonObject json;
    if (!_source || !_sourceIO || !_destination || !_destinationIO)
        return json;
    json.insert(JSON_KEY_SOURCE, _source->uuid());
    json.insert(JSON_KEY_SOURCE_IO, linkIOToJson(_sourceIO));
    json.insert(JSON_KEY_DESTINATION, _destination->uuid());
    json.insert(JSON_KEY_DESTINATION_IO, linkIOToJson(_destinationIO));
    return json;
}

// --- Points -------------------------------------------------------------------------------------

SystemViewBaseLink::PointData SystemViewBaseLink::_sourceData()
{
    // Bundles references to this end's members with pointers to its signals, so that
    // _setPointData() and _resetPointData() serve both ends. Assigning to a field of the bundle
    // changes the link itself.
    return {_sourcePoint,
            _rawSourcePoint,
            _sourcePointIsExplicit,
            _sourcePointIsClipped,
            &SystemViewBaseLink::sourcePointChanged,
            &SystemViewBaseLink::rawSourcePointChanged,
            &SystemViewBaseLink::sourcePointIsClippedChanged};
}

SystemViewBaseLink::PointData SystemViewBaseLink::_destinationData()
{
    return {_destinationPoint,
            _rawDestinationPoint,
            _destinationPointIsExplicit,
            _destinationPointIsClipped,
            &SystemViewBaseLink::destinationPointChanged,
            &SystemViewBaseLink::rawDestinationPointChanged,
            &SystemViewBaseLink::destinationPointIsClippedChanged};
}

// Stores both points and all flags before the first signal, so that receivers see a consistent
// state. The end is clipped when the two points differ: raw (10,5) with point (8,5) sets the flag,
// while (10,5) for both clears it. All comparisons with the old state must come before the
// assignments, since data refers to the members.
void SystemViewBaseLink::_setPointData(const PointData& data, bool isExplicit, const QPointF& point,
                                       const QPointF& rawPoint)
{
    const bool pointChanged = !linkSamePoint(data.point, point);
    const bool rawChanged = !linkSamePoint(data.raw, rawPoint);
    const bool clipped = !linkSamePoint(point, rawPoint);
    const bool explicitChanged = data.isExplicit != isExplicit;
    data.isExplicit = isExplicit;
    if (pointChanged)
        data.point = point;
    if (rawChanged)
        data.raw = rawPoint;
    const bool clippedChanged = data.isClipped != clipped;
    data.isClipped = clipped;
    if (pointChanged)
        Q_EMIT(this->*data.pointChanged)();
    if (rawChanged)
        Q_EMIT(this->*data.rawChanged)();
    if (clippedChanged)
        Q_EMIT(this->*data.clippedChanged)();
    else if (explicitChanged && !pointChanged)
        Q_EMIT(this->*data.pointChanged)();
}

// Emits all three signals even when nothing differed, unlike _setPointData(). The delta is passed
// separately because it is not part of the bundle.
void SystemViewBaseLink::_resetPointData(const PointData& data, QPointF& delta)
{
    data.point = QPointF();
    data.raw = QPointF();
    delta = QPointF();
    data.isExplicit = false;
    data.isClipped = false;
    Q_EMIT(this->*data.rawChanged)();
    Q_EMIT(this->*data.pointChanged)();
    Q_EMIT(this->*data.clippedChanged)();
}

void SystemViewBaseLink::setsourcePointsData(bool isExplicit, const QPointF& point, const QPointF& rawPoint)
{
    _setPointData(_sourceData(), isExplicit, point, rawPoint);
}

void SystemViewBaseLink::setdestinationPointData(bool isExplicit, const QPointF& point, const QPointF& rawPoint)
{
    _setPointData(_destinationData(), isExplicit, point, rawPoint);
}

void SystemViewBaseLink::resetsourcePointData()
{
    _resetPointData(_sourceData(), _rawSourceDelta);
}

void SystemViewBaseLink::resetdestinationPointData()
{
    _resetPointData(_destinationData(), _rawDestinationDelta);
}

// --- Segments -----------------------------------------------------------------------------------

SystemViewSubLink::SystemViewSubLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                                     SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO,
                                     QObject* parent)
    : SystemViewBaseLink(true, source, sourceIO, destination, destinationIO, parent)
{
}

// Covers a segment deleted without clear(). This has to happen here, while the list of links still
// exists: the base destructor only detaches the four ends.
SystemViewSubLink::~SystemViewSubLink()
{
    if (!isCleared()) {
        _clearLinkchains();
        _clear();
    }
}

// Several highlighted links can share one segment, so the highlight is counted, and true is
// returned only when the visible state flips. With two links, the calls true, true, false, false
// give counts 1, 2, 1, 0 and return true, false, false, true. A surplus false is ignored, which
// keeps the count from going negative.
bool SystemViewSubLink::_countHighlight(bool value)
{
    if (value)
        return ++_highlightCount == 1;
    if (_highlightCount <= 0)
        return false;
    return --_highlightCount == 0;
}

// Unlike the setter of SystemViewLink, this one is not idempotent: each call with true needs its
// own call with false.
void SystemViewSubLink::setisHighlighted(bool value)
{
    if (_countHighlight(value))
        Q_EMIT isHighlightedChanged();
}

void SystemViewSubLink::clear()
{
    if (isCleared())
        return;
    _clear();
    _clearLinkchains();
}

// Sets only the segment's side of the relation; SystemViewLink::addSubLink() changes both.
// Duplicates are refused, so that one removeOne() is enough to forget a link.
void SystemViewSubLink::_addLinkchain(SystemViewLink* link)
{
    Q_ASSERT(link);
    if (link && !_linkchains.contains(link))
        _linkchains.append(link);
}

// Besides forgetting the link, this restores the tags of the border IOs when exactly one link is
// left on the segment. With none or several left, or with no implicit end, the tags stay as they
// are.
void SystemViewSubLink::_removeLinkchain(SystemViewLink* link)
{
    Q_ASSERT(link);
    _linkchains.removeOne(link);
    if (_linkchains.size() != 1 || !useImplicitIOs())
        return;
    // One link left: its implicit ends carry that link's two IOs again.
    SystemViewLink* remaining = _linkchains.first();
    SystemViewBaseIO* rs = remaining->sourceIO();
    SystemViewBaseIO* rd = remaining->destinationIO();
    if (!rs || !rd)
        return;
    // The order of the tags matters: the first is the main one, which isMainImplicitTag() and
    // _followValueTypeOf() compare with. The value type is taken from the same IO so that tag and
    // type agree.
    auto retag = [](SystemViewIO* implicit, SystemViewBaseIO* first, SystemViewBaseIO* second) {
        implicit->setimplicitTags({linkTagOf(first), linkTagOf(second)});
        implicit->setvalueType(first->resolvedValueType());
    };
    // Equal directions mean that the link joins a group to something inside it. The inner IO then
    // becomes the main tag on both border ends: for a group input feeding a child's input, the
    // child's IO comes first.
    const bool sameDirection = rs->isInput() == rd->isInput();
    SystemViewBaseIO* inner = nullptr;
    SystemViewBaseIO* outer = nullptr;
    if (sameDirection) {
        const bool sourceIsOuter = linkEncloses(remaining->source(), remaining->destination());
        inner = sourceIsOuter ? rd : rs;
        outer = sourceIsOuter ? rs : rd;
    }
    // Only a border IO reduced to a single tag is given two again. For opposite directions, the
    // main tag is the IO on the inner side of the border. With a link from A to B, a segment
    // starting at a group around A gets A's IO first; one starting at a group around B gets B's IO
    // first.
    for (const bool isSourceEnd : {true, false}) {
        auto* implicit = qobject_cast<SystemViewIO*>(isSourceEnd ? sourceIO() : destinationIO());
        if (!implicit || !implicit->isImplicit() || implicit->implicitTags().size() != 1)
            continue;
        if (sameDirection) {
            retag(implicit, inner, outer);
        } else if (isSourceEnd) {
            if (linkEncloses(source(), remaining->source()))
                retag(implicit, rs, rd);
            else
                retag(implicit, rd, rs);
        } else {
            if (linkEncloses(destination(), remaining->destination()))
                retag(implicit, rd, rs);
            else
                retag(implicit, rs, rd);
        }
    }
}

void SystemViewSubLink::_clearLinkchains()
{
    // Iterates over a copy because removeSubLink() calls back into _removeLinkchain(), which
    // shortens _linkchains during the loop.
    const QList<SystemViewLink*> chains = _linkchains;
    for (SystemViewLink* link : chains) {
        // Going with the ends, the links are only told (no border IO is tagged anew).
        if (goesWithEnds())
            link->_subLinks.removeOne(this);
        else if (link->_subLinks.contains(this))
            link->removeSubLink(this);
    }
    _linkchains.clear();
}

// --- Links --------------------------------------------------------------------------------------

SystemViewLink::SystemViewLink(SystemViewLinkType::Value type, SystemViewBaseInstance* source,
                               SystemViewBaseIO* sourceIO, SystemViewBaseInstance* destination,
                               SystemViewBaseIO* destinationIO, QObject* parent)
    : SystemViewBaseLink(false, source, sourceIO, destination, destinationIO, parent)
    , _type(type)
{
    // The ends tell the link of their value types, wildcard requests, values written and agent
    // flags (SystemViewLinkEnds).
    auto* sourceWildcard = qobject_cast<SystemViewWildcardIO*>(sourceIO);
    auto* destinationWildcard = qobject_cast<SystemViewWildcardIO*>(destinationIO);
    // Two wildcards cannot type each other, so neither flag is set, and later type changes and
    // resolve requests pass this link by. With a single wildcard, it takes the type of the other
    // end, and its flag makes it follow that end from then on.
    if (sourceWildcard && destinationWildcard) {
        qWarning() << "IO" << sourceIO->name() << "and IO" << destinationIO->name()
                   << "are wildcards, impossible to resolve their value type";
    } else if (sourceWildcard) {
        _sourceIsWildcard = true;
        sourceWildcard->setresolvedValueType(destinationIO->valueType());
    } else if (destinationWildcard) {
        _destinationIsWildcard = true;
        destinationWildcard->setresolvedValueType(sourceIO->valueType());
    }

    // A group's input trigger linked to an instance inside the group counts that link, and so does
    // an output trigger reached from inside. The flags record that the count was raised, so that
    // _clearEnd() lowers it only in that case, even if the enclosure has changed since.
    auto* sourceTrigger = qobject_cast<SystemViewTriggerIO*>(sourceIO);
    if (sourceTrigger && sourceTrigger->isInput() && linkEncloses(source, destination)) {
        sourceTrigger->incrementLinksToDescendantCount();
        _sourceTriggerLinksDescendant = true;
    }
    auto* destinationTrigger = qobject_cast<SystemViewTriggerIO*>(destinationIO);
    if (destinationTrigger && !destinationTrigger->isInput() && linkEncloses(destination, source)) {
        destinationTrigger->incrementLinksToDescendantCount();
        _destinationTriggerLinksDescendant = true;
    }
    // A type given by the caller is kept at first; only UNKNOWN is worked out from the ends at
    // once.
    if (type == SystemViewLinkType::UNKNOWN)
        updateType();
}

SystemViewLink::SystemViewLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                               SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO, QObject* parent)
    : SystemViewLink(SystemViewLinkType::UNKNOWN, source, sourceIO, destination, destinationIO, parent)
{
}

// The view must drop its reference before anything else is undone. The clearing belongs here
// because _clearData() uses members that are gone by the time the base destructor runs.
SystemViewLink::~SystemViewLink()
{
    if (_view)
        _view->_forgetLink(this);
    if (!isCleared()) {
        _clearData();
        _clear();
    }
}

// The factories accept the ends in either order; this puts them in source to destination order
// before building the link.
SystemViewLink* SystemViewLink::_createLink(SystemViewLinkType::Value type, SystemViewBaseInstance* a,
                                            SystemViewBaseIO* ioA, SystemViewBaseInstance* b, SystemViewBaseIO* ioB,
                                            QObject* parent)
{
    Q_ASSERT(a != b);
    if (firstInstanceIsSource(a, ioA, b, ioB))
        return new SystemViewLink(type, a, ioA, b, ioB, parent);
    return new SystemViewLink(type, b, ioB, a, ioA, parent);
}

SystemViewLink* SystemViewLink::createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                           SystemViewBaseInstance* b, SystemViewBaseIO* ioB, QObject* parent)
{
    return _createLink(SystemViewLinkType::UNKNOWN, a, ioA, b, ioB, parent);
}

// The mapping type is set without checking the ends, and a later updateType() may replace it.
SystemViewLink* SystemViewLink::createMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                              SystemViewBaseInstance* b, SystemViewBaseIO* ioB, QObject* parent)
{
    return _createLink(SystemViewLinkType::MAPPING, a, ioA, b, ioB, parent);
}

SystemViewLink* SystemViewLink::createSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                            SystemViewBaseInstance* b, SystemViewBaseIO* ioB, QObject* parent)
{
    return _createLink(SystemViewLinkType::SPLIT, a, ioA, b, ioB, parent);
}

// Derived from the address, so it is unique only among links alive at the same time and must not
// be stored beyond the life of the link.
QString SystemViewLink::key() const
{
    return ArbeloUtils::qobjectAddressToString(this);
}

// An agent's output feeding an agent's input is a mapping; a splitter at one end with an agent at
// the other is a split; the rest are plain links. The mapping test comes first and wins when both
// would fit. Nothing changes while an end is missing.
void SystemViewLink::updateType()
{
    Q_ASSERT(source() && sourceIO() && destination() && destinationIO());
    if (!source() || !sourceIO() || !destination() || !destinationIO())
        return;
    SystemViewLinkType::Value type = SystemViewLinkType::LINK;
    if (source()->isAgent() && destination()->isAgent() && sourceIO()->subType() == SystemViewIOSubType::OUTPUT
        && destinationIO()->subType() == SystemViewIOSubType::INPUT)
        type = SystemViewLinkType::MAPPING;
    else if ((linkIsSplitter(source()) && destination()->isAgent())
             || (linkIsSplitter(destination()) && source()->isAgent()))
        type = SystemViewLinkType::SPLIT;
    if (type == _type)
        return;
    _type = type;
    Q_EMIT typeChanged();
}

void SystemViewLink::setisHighlighted(bool value)
{
    if (value == _isHighlighted)
        return;
    _isHighlighted = value;
    // Every segment's count first, then the signals: a receiver may delete this link or its
    // segments, which then find the counts as the highlight left them.
    QList<QPointer<SystemViewSubLink>> changed;
    for (SystemViewSubLink* subLink : std::as_const(_subLinks)) {
        if (subLink->_countHighlight(value))
            changed.append(subLink);
    }
    // The link itself is watched too: a receiver may delete it during the loop, after which its
    // members, its own signal included, must not be touched. The loop is unaffected, since it runs
    // over a local list.
    const QPointer<SystemViewLink> self(this);
    for (const QPointer<SystemViewSubLink>& subLink : std::as_const(changed)) {
        if (subLink)
            Q_EMIT subLink->isHighlightedChanged();
    }
    if (self)
        Q_EMIT isHighlightedChanged();
}

// Starting a running timer restarts it, so a second write during the highlight prolongs it without
// a new signal.
void SystemViewLink::_highlight()
{
    // The timer first: a receiver of the highlight may delete the link.
    _highlightTimer.start(HIGHLIGHT_DURATION_MS, this);
    setisHighlighted(true);
}

void SystemViewLink::_onSourceIOWritten()
{
    _highlight();
}

// Does nothing for a link outside a view or one without a forwarding mode; the view carries out
// the transfer itself.
void SystemViewLink::_forwardWrittenValue()
{
    if (_view && _forwarding != Forwarding::None)
        _view->_forwardValue(this, _forwarding);
}

void SystemViewLink::_onIOGone()
{
    // A link of the view goes with its IO (its segments with it): a link without an end is
    // neither drawn, nor found, nor saved. Its agents hear of nothing: the IO is gone.
    if (_view && !goesWithEnds())
        _view->_takeOutLink(this);
}

void SystemViewLink::_onHighlightTimerTimeout()
{
    setisHighlighted(false);
}

void SystemViewLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != _highlightTimer.timerId()) {
        SystemViewBaseLink::timerEvent(event);
        return;
    }
    // A basic timer keeps firing until stopped, so this makes it a single shot. It is stopped
    // before the highlight is switched off because a receiver of that change may delete the link.
    _highlightTimer.stop();
    _onHighlightTimerTimeout();
}

// Registers both sides of the relation. A segment already listed is ignored, so calling this twice
// is harmless.
void SystemViewLink::addSubLink(SystemViewSubLink* subLink)
{
    Q_ASSERT(subLink);
    if (!subLink || _subLinks.contains(subLink))
        return;
    _subLinks.append(subLink);
    subLink->_addLinkchain(this);
}

// The segment leaves this list first, then forgets the link on its side, which may give its border
// IOs new tags. A segment not listed here is left alone.
void SystemViewLink::removeSubLink(SystemViewSubLink* subLink)
{
    Q_ASSERT(subLink);
    if (!subLink || !_subLinks.removeOne(subLink))
        return;
    subLink->_removeLinkchain(this);
}

// Returned as a set because one border IO can end one segment and begin the next. Ends already
// destroyed are skipped.
QSet<SystemViewIO*> SystemViewLink::implicitIOs() const
{
    QSet<SystemViewIO*> ios;
    for (SystemViewSubLink* subLink : _subLinks) {
        for (SystemViewBaseIO* io : {subLink->sourceIO(), subLink->destinationIO()}) {
            if (io && io->isImplicit()) {
                if (auto* viewIO = qobject_cast<SystemViewIO*>(io))
                    ios.insert(viewIO);
            }
        }
    }
    return ios;
}

void SystemViewLink::_followValueTypeOf(SystemViewBaseIO* changed, SystemViewBaseIO* other, bool otherIsWildcard)
{
    Q_ASSERT(changed);
    if (!changed)
        return;
    // Border IOs standing first for the changed end take its value type.
    if (hasSubLinks()) {
        // Only border IOs whose first tag names the changed end are updated. One that carries it
        // as second tag takes its type from the other end and must keep it.
        const QString tag = linkTagOf(changed);
        for (SystemViewIO* implicit : implicitIOs()) {
            if (!implicit->implicitTags().isEmpty() && implicit->implicitTags().first() == tag)
                implicit->setvalueType(changed->resolvedValueType());
        }
    }
    // The wildcard receives the declared type of the changed end, as in the constructor, whereas
    // the border IOs above receive the resolved one.
    if (otherIsWildcard && other) {
        if (auto* wildcard = qobject_cast<SystemViewWildcardIO*>(other))
            wildcard->setresolvedValueType(changed->valueType());
    }
}

void SystemViewLink::_onSourceIOValueTypeChanged()
{
    _followValueTypeOf(sourceIO(), destinationIO(), _destinationIsWildcard);
}

void SystemViewLink::_onDestinationIOValueTypeChanged()
{
    _followValueTypeOf(destinationIO(), sourceIO(), _sourceIsWildcard);
}

// Answers a wildcard's request to be typed again by reading the opposite end; nothing happens if
// that end is gone.
void SystemViewLink::_resolveSourceWildcardIO()
{
    Q_ASSERT(sourceIO());
    auto* wildcard = qobject_cast<SystemViewWildcardIO*>(sourceIO());
    if (wildcard && destinationIO())
        wildcard->setresolvedValueType(destinationIO()->valueType());
}

void SystemViewLink::_resolveDestinationWildcardIO()
{
    Q_ASSERT(destinationIO());
    auto* wildcard = qobject_cast<SystemViewWildcardIO*>(destinationIO());
    if (wildcard && sourceIO())
        wildcard->setresolvedValueType(sourceIO()->valueType());
}

void SystemViewLink::clear()
{
    if (isCleared())
        return;
    // Marks the link as cleared before its data is undone, so that a nested clear() or the
    // destructor finds nothing left to do.
    _clear();
    _clearData();
}

// Gives back what the constructor did to one IO. The flags are references and are dropped
// afterwards, so a second call cannot lower the trigger's count again. When the ends are going
// too, only the flags change and the IO is not called.
void SystemViewLink::_clearEnd(SystemViewBaseIO* io, bool& isWildcard, bool& triggerLinksDescendant)
{
    if (!io)
        return;
    if (isWildcard) {
        if (!goesWithEnds()) {
            if (auto* wildcard = qobject_cast<SystemViewWildcardIO*>(io))
                wildcard->resetResolvedValueType();
        }
        isWildcard = false;
    }
    if (triggerLinksDescendant) {
        if (!goesWithEnds()) {
            if (auto* trigger = qobject_cast<SystemViewTriggerIO*>(io))
                trigger->decrementLinksToDescendantCount();
        }
        triggerLinksDescendant = false;
    }
}

void SystemViewLink::_clearData()
{
    // Switched off first: resetting a wildcard below may make the IO announce a type change, which
    // followingLink() then keeps away from this link.
    _followsEnds = false;
    _highlightTimer.stop();
    _clearEnd(sourceIO(), _sourceIsWildcard, _sourceTriggerLinksDescendant);
    _clearEnd(destinationIO(), _destinationIsWildcard, _destinationTriggerLinksDescendant);
    // The member list is emptied before the segments are told, so anything looking at this link
    // meanwhile finds no segments.
    const QList<SystemViewSubLink*> subLinks = _subLinks;
    _subLinks.clear();
    for (SystemViewSubLink* subLink : subLinks) {
        // Going with the ends, the segments are only told (no border IO is tagged anew).
        if (goesWithEnds()) {
            subLink->_linkchains.removeOne(this);
            continue;
        }
        // Told later: a receiver of the change would meet this link half cleared.
        if (_isHighlighted && subLink->_countHighlight(false))
            QMetaObject::invokeMethod(subLink, &SystemViewBaseLink::isHighlightedChanged, Qt::QueuedConnection);
        // Called on the segment directly: removeSubLink() would return early, since this link's
        // own list is already empty.
        subLink->_removeLinkchain(this);
    }
}

QJsonObject SystemViewLink::exportToJsonObject() const
{
    return exportToJsonObjectAs(_type);
}

// The type can differ from the link's own, which lets a caller write the link in another form.
// Types other than mapping and split use the base format with uuids.
QJsonObject SystemViewLink::exportToJsonObjectAs(SystemViewLinkType::Value type) const
{
    if (type != SystemViewLinkType::MAPPING && type != SystemViewLinkType::SPLIT)
        return SystemViewBaseLink::exportToJsonObject();
    Q_ASSERT(source() && sourceIO() && destination() && destinationIO());
    QJsonObject json;
    if (!source() || !sourceIO() || !destination() || !destinationIO())
        return json;
    if (type == SystemViewLinkType::MAPPING) {
        Q_ASSERT(linkIsClassInstance(source()) && linkIsClassInstance(destination()));
        // The names run against the link's direction: "to" is the source and "from" the
        // destination. A link from output o of A to input i of B is written as to A, toOutput o,
        // from B, fromInput i.
        json.insert(JSON_KEY_MAPPING_SPLIT_TO, source()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_TOOUTPUT, sourceIO()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_FROM, destination()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_FROMINPUT, destinationIO()->name());
        return json;
    }
    Q_ASSERT(linkIsSplitter(source()) || linkIsSplitter(destination()));
    // A splitter is written by uuid and without an IO name, the agent by its name and IO. The
    // splitter's side decides the keys: as source it fills "to", as destination it fills "from".
    if (linkIsSplitter(source())) {
        Q_ASSERT(linkIsClassInstance(destination()));
        json.insert(JSON_KEY_MAPPING_SPLIT_TO, source()->uuid());
        json.insert(JSON_KEY_MAPPING_SPLIT_FROM, destination()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_FROMINPUT, destinationIO()->name());
    } else {
        Q_ASSERT(linkIsClassInstance(source()));
        json.insert(JSON_KEY_MAPPING_SPLIT_TO, source()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_TOOUTPUT, sourceIO()->name());
        json.insert(JSON_KEY_MAPPING_SPLIT_FROM, destination()->uuid());
    }
    return json;
}

// --- Index of links by their ends ---------------------------------------------------------------

SystemViewLinkIndex::Key SystemViewLinkIndex::keyOf(const void* one, const void* other)
{
    // The smaller address comes first, so both orders of the same two IOs give one key: 0x20 with
    // 0x10 and 0x10 with 0x20 both become {0x10, 0x20}. They are compared as integers because
    // ordering unrelated pointers with < is not defined by the language.
    const auto first = reinterpret_cast<quintptr>(one);
    const auto second = reinterpret_cast<quintptr>(other);
    return first < second ? Key{first, second} : Key{second, first};
}

SystemViewLinkIndex::Key SystemViewLinkIndex::keyOf(const SystemViewBaseLink* link)
{
    // Uses the ends the link was built with, not the current ones, so the key stays the same after
    // an IO is destroyed. The addresses serve as numbers and are not dereferenced.
    return keyOf(link->firstSourceIO(), link->firstDestinationIO());
}

void SystemViewLinkIndex::add(SystemViewBaseLink* link)
{
    // Filed already: the same link again, or a new one at the address of a link that left its
    // holder unannounced, under the same ends: it is that entry.
    if (!link || contains(link))
        return;
    // The first link of a key goes into _byEnds, further ones with the same ends into _more. A key
    // may stand in _more only while it stands in _byEnds; contains() and remove() rely on this.
    const Key key = keyOf(link);
    auto first = _byEnds.find(key);
    if (first == _byEnds.end())
        _byEnds.insert(key, link);
    else
        _more.insert(key, link);
    ++_size;
}

bool SystemViewLinkIndex::contains(const SystemViewBaseLink* link) const
{
    if (!link)
        return false;
    const Key key = keyOf(link);
    const auto first = _byEnds.constFind(key);
    // No entry in the plain table means there is none in _more either.
    if (first == _byEnds.cend())
        return false;
    return first.value() == link || (!_more.isEmpty() && _more.contains(key, const_cast<SystemViewBaseLink*>(link)));
}

// Reads the key from the link, so the link must still be alive. With L1 in _byEnds and L2 in _more
// under one key, removing L1 moves L2 into _byEnds and leaves a size of 1; removing L2 leaves L1
// where it is. A link that was not filed changes nothing.
void SystemViewLinkIndex::remove(const SystemViewBaseLink* link)
{
    if (!link)
        return;
    const Key key = keyOf(link);
    const auto first = _byEnds.find(key);
    if (first == _byEnds.end())
        return;
    if (first.value() != link) {
        if (!_more.isEmpty() && _more.remove(key, const_cast<SystemViewBaseLink*>(link)) > 0)
            --_size;
        return;
    }
    --_size;
    // Another link of the same ends takes the plain table's place.
    if (const auto next = _more.find(key); next != _more.end()) {
        first.value() = next.value();
        _more.erase(next);
    } else {
        _byEnds.erase(first);
    }
}

void SystemViewLinkIndex::clear()
{
    _byEnds.clear();
    _more.clear();
    _size = 0;
}

// --- Link ends of an IO or an instance ----------------------------------------------------------

SystemViewLinkEnds::~SystemViewLinkEnds()
{
    // Normally emptied by the owner's destructor (ownerDestroyed); the walks under way stop.
    for (Walk* walk = _walks; walk; walk = walk->outer) {
        // The walk objects live on the stack of _forEach(). The flag tells each of them to return
        // without touching this list, whose memory is about to go.
        walk->next = nullptr;
        walk->listGone = true;
    }
    if (_first)
        ownerDestroyed();
}

// Nodes are members of the link, so joining allocates nothing, but a node can stand in only one
// list. Appending at the tail keeps the arrival numbers ascending, which lets _forEach() stop at
// the first newer one.
void SystemViewLinkEnds::attach(SystemViewLinkEnd* end)
{
    Q_ASSERT(end && !end->list);
    end->list = this;
    end->arrival = _arrivals++;
    end->next = nullptr;
    end->previous = _last;
    if (_last)
        _last->next = end;
    else
        _first = end;
    _last = end;
}

void SystemViewLinkEnds::detach(SystemViewLinkEnd* end)
{
    Q_ASSERT(end && end->list == this);
    // Walks under way are corrected before the node loses its neighbours: one about to visit it
    // goes on to its successor, and one visiting it now learns through a null current that it is
    // gone.
    for (Walk* walk = _walks; walk; walk = walk->outer) {
        if (walk->next == end)
            walk->next = end->next;
        if (walk->current == end)
            walk->current = nullptr;
    }
    (end->previous ? end->previous->next : _first) = end->next;
    (end->next ? end->next->previous : _last) = end->previous;
    end->previous = end->next = nullptr;
    // A null list marks the node as free; attach() asserts it and the link's destructor tests it.
    end->list = nullptr;
}

template <typename Call>
void SystemViewLinkEnds::_forEach(Call call)
{
    if (!_first)
        return;
    // Registered in front of any outer walk, because a callback may set off another notification
    // on the same list. detach() can then repair every nested walk, not just the innermost.
    Walk walk;
    walk.next = _first;
    walk.outer = _walks;
    _walks = &walk;
    // The ends present now: a link arriving meanwhile is not told (arrivals join the tail).
    const quint64 arrivals = _arrivals;
    while (SystemViewLinkEnd* end = walk.next) {
        if (end->arrival >= arrivals)
            break;
        // Advanced before the call, so that detach() can still correct it. With ends A, B, C, if
        // the receiver for A deletes B, next moves from B to C and C is still told.
        walk.next = end->next;
        walk.current = end;
        call(end, walk);
        // The list was destroyed during the call, so not even _walks may be restored.
        if (walk.listGone)
            return;
    }
    _walks = walk.outer;
}

void SystemViewLinkEnds::ownerDestroyed()
{
    // Every link and segment forgets the owner first; then the links of an IO go with it.
    QList<QPointer<SystemViewLink>> linksOfIO;
    // Takes the head afresh each time, since a receiver of the signals may detach further ends.
    // Detaching comes before the notice, so the link no longer refers to this list when its
    // receivers run.
    while (SystemViewLinkEnd* end = _first) {
        detach(end);
        SystemViewBaseLink* link = end->link;
        link->_onEndDestroyed(end->role);
        // Only user links that lose an IO are collected for removal. Segments, and links that lose
        // an instance, just have that pointer nulled.
        if ((end->role == SystemViewLinkEnd::SourceIO || end->role == SystemViewLinkEnd::DestinationIO)
            && !link->isSubLink())
            linksOfIO.append(static_cast<SystemViewLink*>(link));
    }
    // Taking one link out may delete others of the list, hence the guarded pointers.
    for (const QPointer<SystemViewLink>& link : std::as_const(linksOfIO)) {
        if (link)
            link->_onIOGone();
    }
}

namespace {
// The link of an end when it is a link the user sees that still follows its ends.
SystemViewLink* followingLink(SystemViewLinkEnd* end)
{
    if (end->link->isSubLink())
        return nullptr;
    // Segments pass true for isSubLink and links pass false to the base constructor, which is what
    // makes this cast valid after the test above.
    auto* link = static_cast<SystemViewLink*>(end->link);
    return link->followsEnds() ? link : nullptr;
}
} // namespace

// The role of the node tells the link which of its ends changed, so the type flows towards the
// opposite one.
void SystemViewLinkEnds::resolvedValueTypeChanged()
{
    _forEach([](SystemViewLinkEnd* end, const Walk&) {
        if (SystemViewLink* link = followingLink(end)) {
            if (end->role == SystemViewLinkEnd::SourceIO)
                link->_onSourceIOValueTypeChanged();
            else if (end->role == SystemViewLinkEnd::DestinationIO)
                link->_onDestinationIOValueTypeChanged();
        }
    });
}

// Only ends flagged as wildcard are resolved; a link between two wildcards has no flag set and is
// passed over.
void SystemViewLinkEnds::resolveWildcard()
{
    _forEach([](SystemViewLinkEnd* end, const Walk&) {
        if (SystemViewLink* link = followingLink(end)) {
            if (end->role == SystemViewLinkEnd::SourceIO && link->_sourceIsWildcard)
                link->_resolveSourceWildcardIO();
            else if (end->role == SystemViewLinkEnd::DestinationIO && link->_destinationIsWildcard)
                link->_resolveDestinationWildcardIO();
        }
    });
}

// Values travel from source to destination, so a write on an IO that is a link's destination
// neither lights nor forwards that link.
void SystemViewLinkEnds::written()
{
    _forEach([](SystemViewLinkEnd* end, const Walk& walk) {
        if (end->role != SystemViewLinkEnd::SourceIO)
            return;
        SystemViewLink* link = followingLink(end);
        if (!link)
            return;
        link->_onSourceIOWritten();
        // Lit, the link passes the value on, unless a receiver of the highlight deleted it (or
        // the IO) meanwhile.
        if (walk.current == end)
            link->_forwardWrittenValue();
    });
}

// The type is worked out again for each link still following its ends, which can also replace the
// type given by createMapping() or createSplit(). The signal is emitted only when the result
// differs.
void SystemViewLinkEnds::isAgentChanged()
{
    _forEach([](SystemViewLinkEnd* end, const Walk&) {
        if (SystemViewLink* link = followingLink(end))
            link->updateType();
    });
}
