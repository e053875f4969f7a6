/*
 * Holds the state common to the nodes of a system view tree: identity, flags, position, size with
 * bounds, and z, with the walks and coordinate mappings that climb from a node through its parent
 * groups. Underscored setters write fields, emit the signal of each changed value and return
 * whether the geometry moved; the public setters turn that result into one geometry bracket of
 * started, changed and finished. Drags and resizes open the bracket, send changes and close it in
 * separate calls, so a start needs its finish. NaN stands for a value that is not set, in the
 * fields and as an argument. Restoring writes the geometry directly, past the bounds, while
 * reading JSON goes through the public setters.
 */
#include "document/system/systemviewbaseinstance.h"

#include <QDebug>
#include <QJSEngine>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"

// Export and reading share these keys, so renaming one makes that field of already saved documents
// go unread.
const QString SystemViewBaseInstance::JSON_KEY_UUID = QStringLiteral("uuid");
const QString SystemViewBaseInstance::JSON_KEY_NAME = QStringLiteral("name");
const QString SystemViewBaseInstance::JSON_KEY_X = QStringLiteral("x");
const QString SystemViewBaseInstance::JSON_KEY_Y = QStringLiteral("y");
const QString SystemViewBaseInstance::JSON_KEY_Z = QStringLiteral("z");
const QString SystemViewBaseInstance::JSON_KEY_WIDTH = QStringLiteral("width");
const QString SystemViewBaseInstance::JSON_KEY_HEIGHT = QStringLiteral("height");
const QString SystemViewBaseInstance::JSON_KEY_LOCKED = QStringLiteral("locked");

namespace {
// NaN compares false with everything, itself included, so code that looks for an unset value has
// to use std::isnan or sameOrBothNaN and not ==.
constexpr double INSTANCE_NOT_SET = std::numeric_limits<double>::quiet_NaN();
// An absolute threshold for moves, unlike the relative comparison of fuzzyEqual: a delta at or
// under it counts as no move.
constexpr double DELTA_EPSILON = 1e-12;
constexpr double SIBLING_MARGIN = 11.0;
} // namespace

// Position, z and the four bounds start unset, so the first number given to one of them counts as
// a change, even 0.
SystemViewBaseInstance::SystemViewBaseInstance(const QString& uuid, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _x(INSTANCE_NOT_SET)
    , _y(INSTANCE_NOT_SET)
    , _z(INSTANCE_NOT_SET)
    , _minimumWidth(INSTANCE_NOT_SET)
    , _maximumWidth(INSTANCE_NOT_SET)
    , _minimumHeight(INSTANCE_NOT_SET)
    , _maximumHeight(INSTANCE_NOT_SET)
{
    // Debug builds stop on an empty uuid; where asserts are compiled out it passes, and
    // initFromJsonObject may then fill it from the document.
    Q_ASSERT_X(!uuid.isEmpty(), "SystemViewBaseInstance", "UUID can not be empty");
    // Without this, the QML engine could take ownership of a parentless instance handed to it by
    // an invokable method and delete it during garbage collection.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // The handler is dereferenced without a check, so it must exist before the first instance is
    // built.
    _creationIndex = SystemDocumentHandler::instance()->getNewSystemViewInstanceIndex();
}

SystemViewBaseInstance::~SystemViewBaseInstance()
{
    // The derived parts are already gone here, so virtual calls that come back to this object
    // reach the base versions; the members of this class are still alive.
    _linkEnds.ownerDestroyed();
}

// Listeners of the signal run before the link ends are told, so a slot may still see links in
// their former state.
void SystemViewBaseInstance::_emitIsAgentChanged()
{
    Q_EMIT isAgentChanged();
    _linkEnds.isAgentChanged();
}

// Relative comparison, about twelve significant digits: 100 and 100 + 1e-11 are equal, but 0
// equals only 0, since the tolerance shrinks with the smaller value. NaN equals nothing, which
// makes setters treat a number written over an unset value as a change.
bool SystemViewBaseInstance::fuzzyEqual(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    return qFuzzyCompare(a, b);
}

// --- Identity, flags, selection ------------------------------------------------------------------

void SystemViewBaseInstance::setname(const QString& name)
{
    if (name == _name)
        return;
    _name = name;
    // The hook runs with the new name already stored and before listeners hear of it, so a
    // subclass can still react to or adjust the name that they will read.
    _beforeNameChanged();
    Q_EMIT nameChanged();
}

// Each generated setter stays silent when the value is the same, which keeps two-way QML bindings
// from looping.
#define SYSTEMVIEW_FLAG_SETTER(N)                                                                  \
    void SystemViewBaseInstance::set##N(bool value)                                                \
    {                                                                                              \
        if (value == _##N)                                                                         \
            return;                                                                                \
        _##N = value;                                                                              \
        Q_EMIT N##Changed();                                                                       \
    }
// Clearing canBeLocked does not touch _locked; it makes lock() and unlock() refuse from then on,
// so an instance keeps the lock state it had.
SYSTEMVIEW_FLAG_SETTER(canOpenCodeGeneration)
SYSTEMVIEW_FLAG_SETTER(canOpenLibrary)
SYSTEMVIEW_FLAG_SETTER(canOpenPalette)
SYSTEMVIEW_FLAG_SETTER(canBeLocked)
#undef SYSTEMVIEW_FLAG_SETTER

void SystemViewBaseInstance::select()
{
    // A locked instance can not become selected, but unselect() has no such test: one that was
    // locked while selected can still be released.
    if (_selected || _locked)
        return;
    _selected = true;
    Q_EMIT selectedChanged();
}

void SystemViewBaseInstance::unselect()
{
    if (!_selected)
        return;
    _selected = false;
    Q_EMIT selectedChanged();
}

void SystemViewBaseInstance::lock()
{
    if (!_canBeLocked || _locked)
        return;
    _locked = true;
    Q_EMIT lockedChanged();
}

void SystemViewBaseInstance::unlock()
{
    if (!_canBeLocked || !_locked)
        return;
    _locked = false;
    Q_EMIT lockedChanged();
}

// Counts the QML items that show this instance; calls must be paired with
// decreaseSystemViewQmlItems, as nothing here corrects the count.
void SystemViewBaseInstance::increaseSystemViewQmlItems()
{
    ++_qmlItemCount;
    if (unsigned(_qmlItemCount) <= 1)
        Q_EMIT isDisplayedInSystemViewChanged();
}

void SystemViewBaseInstance::decreaseSystemViewQmlItems()
{
    --_qmlItemCount;
    // Announced when the count lands on 1 or 0. The cast turns a negative count into a huge
    // number, which stays silent.
    if (unsigned(_qmlItemCount) <= 1)
        Q_EMIT isDisplayedInSystemViewChanged();
}

// --- Ports --------------------------------------------------------------------------------------

SystemViewBaseIO* SystemViewBaseInstance::getIO(SystemViewIOSubType::Value, const QString&, bool) const
{
    // The base has no ports. The four getters below go through this virtual method, so a subclass
    // that overrides it alone serves inputs, outputs and triggers.
    return nullptr;
}

SystemViewBaseIO* SystemViewBaseInstance::getInput(const QString& name, bool fallback) const
{
    return getIO(SystemViewIOSubType::INPUT, name, fallback);
}

SystemViewBaseIO* SystemViewBaseInstance::getOutput(const QString& name, bool fallback) const
{
    return getIO(SystemViewIOSubType::OUTPUT, name, fallback);
}

SystemViewBaseIO* SystemViewBaseInstance::getTriggerInput() const
{
    // Triggers are looked up by subtype alone, hence the empty name and no fallback.
    return getIO(SystemViewIOSubType::TRIGGER_IN, QString(), false);
}

SystemViewBaseIO* SystemViewBaseInstance::getTriggerOutput() const
{
    return getIO(SystemViewIOSubType::TRIGGER_OUT, QString(), false);
}

// --- Tree ---------------------------------------------------------------------------------------

SystemViewBaseGroupInstance* SystemViewBaseInstance::parentGroup() const
{
    // Null for a root, for a parent that is not a group, and for a parent whose group part is
    // already destroyed, as the cast then sees a plain QObject.
    return qobject_cast<SystemViewBaseGroupInstance*>(parent());
}

// Changes the QObject parent and the first level flag but does not add the instance to the new
// group's list of children; whoever calls this with a group has to see to that.
void SystemViewBaseInstance::setParentGroup(SystemViewBaseGroupInstance* group)
{
    SystemViewBaseGroupInstance* current = parentGroup();
    if (group == current)
        return;
    // Leaving comes first, while the old group is still the parent; false keeps the instance alive
    // for its new place.
    if (current)
        current->removeInstance(this, false);
    // The flag is set before the parent, so slots of isAtFirstLevelChanged do not yet see the new
    // group through parentGroup().
    _setisAtFirstLevel(group && group->isRoot());
    setParent(group);
}

void SystemViewBaseInstance::_setisAtFirstLevel(bool value)
{
    if (value == _isAtFirstLevel)
        return;
    _isAtFirstLevel = value;
    // Only direct children of a root are at first level. When a former root's child group, or any
    // group, gets under a root itself, its own children lose the flag; deeper ones need no visit,
    // as they were not children of a root.
    if (value && isGroup()) {
        for (SystemViewBaseInstance* child : static_cast<SystemViewBaseGroupInstance*>(this)->instances()) {
            if (child->_isAtFirstLevel) {
                child->_isAtFirstLevel = false;
                Q_EMIT child->isAtFirstLevelChanged();
            }
        }
    }
    Q_EMIT isAtFirstLevelChanged();
}

// Nearest parent first, root last; the downward mappings read the list backwards.
QList<SystemViewBaseGroupInstance*> SystemViewBaseInstance::_ancestors() const
{
    QList<SystemViewBaseGroupInstance*> ancestors;
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup())
        ancestors.append(group);
    return ancestors;
}

// The number of groups above: 0 for an instance without a parent group, 1 for a child of the root.
int SystemViewBaseInstance::depth() const
{
    int depth = 0;
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup())
        ++depth;
    return depth;
}

bool SystemViewBaseInstance::isChildOf(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    return other && other->isGroup() && parentGroup() == other;
}

bool SystemViewBaseInstance::isParentOf(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    return other && isGroup() && other->parentGroup() == this;
}

// Strict: an instance is not its own descendant. A null argument gives false where asserts are
// compiled out, since the loop only compares non-null groups.
bool SystemViewBaseInstance::isDescendantOf(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup()) {
        if (group == other)
            return true;
    }
    return false;
}

bool SystemViewBaseInstance::isAncestorOf(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    return other && isGroup() && other->isDescendantOf(this);
}

bool SystemViewBaseInstance::isSiblingOf(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    SystemViewBaseGroupInstance* group = parentGroup();
    return other && group && group == other->parentGroup();
}

// Finds the deepest group that strictly contains both instances by bringing both parents to the
// same depth and then climbing in step. For a group G and its own child the answer is therefore
// the parent of G, not G. Null when either has no parent group or when they stand in separate
// trees.
SystemViewBaseGroupInstance* SystemViewBaseInstance::lowestCommonAncestor(const SystemViewBaseInstance* other) const
{
    Q_ASSERT(other);
    if (!other)
        return nullptr;
    if (other == this)
        return parentGroup();
    SystemViewBaseGroupInstance* a = parentGroup();
    SystemViewBaseGroupInstance* b = other->parentGroup();
    if (!a || !b)
        return nullptr;
    int depthA = a->depth();
    int depthB = b->depth();
    // At most one of these two loops runs. With parents at depths 1 and 3, b climbs two steps;
    // without this, the pair would pass the common group at different moments and never meet on
    // it.
    for (; depthA > depthB; --depthA)
        a = a->parentGroup();
    for (; depthB > depthA; --depthB)
        b = b->parentGroup();
    while (a && b && a != b) {
        a = a->parentGroup();
        b = b->parentGroup();
    }
    return a && a == b ? a : nullptr;
}

SystemViewBaseGroupInstance* SystemViewBaseInstance::firstLevelAncestor() const
{
    // Null has two meanings for callers: the instance is at first level itself, or no group above
    // it is.
    if (_isAtFirstLevel)
        return nullptr;
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup()) {
        if (group->isAtFirstLevel())
            return group;
    }
    return nullptr;
}

// Gives the nearest agent above and never the instance itself, even when it is an agent.
SystemViewBaseGroupInstance* SystemViewBaseInstance::getAgentAncestor() const
{
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup()) {
        if (group->isAgent())
            return group;
    }
    return nullptr;
}

bool SystemViewBaseInstance::hasAPureAgentAncestor() const
{
    SystemViewBaseGroupInstance* agent = getAgentAncestor();
    // Only the nearest agent is asked; a pure agent further up does not count when another agent
    // stands in between. The running test below follows the same rule.
    return agent && agent->isPureAgent();
}

bool SystemViewBaseInstance::hasARunningAgentAncestor() const
{
    SystemViewBaseGroupInstance* agent = getAgentAncestor();
    return agent && agent->_hasRunningAgentsInfo();
}

// --- Position, z and the geometry bracket -------------------------------------------------------

QRectF SystemViewBaseInstance::geometry() const
{
    return {xOr0(), yOr0(), _width, _height};
}

// Z lies outside the geometry bracket: only zChanged is sent. Passing NaN unsets it and is
// announced even when z was unset already.
void SystemViewBaseInstance::setz(double z)
{
    if (fuzzyEqual(z, _z))
        return;
    _z = z;
    Q_EMIT zChanged();
}

bool SystemViewBaseInstance::_setPosition(double x, double y)
{
    // A NaN coordinate means "leave this one", so a caller can move along a single axis.
    const bool xMoves = !std::isnan(x) && !fuzzyEqual(x, _x);
    const bool yMoves = !std::isnan(y) && !fuzzyEqual(y, _y);
    if (!xMoves && !yMoves)
        return false;
    if (xMoves)
        _x = x;
    if (yMoves)
        _y = y;
    // Both fields are written before either signal, so a slot of xChanged reads the new y too.
    if (xMoves)
        Q_EMIT xChanged();
    if (yMoves)
        Q_EMIT yChanged();
    return true;
}

void SystemViewBaseInstance::setposition(double x, double y)
{
    if (_setPosition(x, y))
        _notifyGeometryChanged();
}

// Shifts by a delta without sending geometryChanged and without a result, so the caller has to
// announce the move. An unset coordinate stays NaN, though its signal is sent.
void SystemViewBaseInstance::_translate(double dx, double dy)
{
    const bool xMoves = std::abs(dx) > DELTA_EPSILON;
    const bool yMoves = std::abs(dy) > DELTA_EPSILON;
    if (xMoves)
        _x += dx;
    if (yMoves)
        _y += dy;
    if (xMoves)
        Q_EMIT xChanged();
    if (yMoves)
        Q_EMIT yChanged();
}

// A complete bracket for a change done in one step; listeners that act on start and finish thus
// treat it like a short drag.
void SystemViewBaseInstance::_notifyGeometryChanged()
{
    Q_EMIT geometryChangesStarted();
    Q_EMIT geometryChanged(geometry());
    Q_EMIT geometryChangesFinished();
}

QRectF SystemViewBaseInstance::computeBoundingBox(const QList<SystemViewBaseInstance*>& instances)
{
    QRectF box;
    for (SystemViewBaseInstance* instance : instances) {
        // Null entries are skipped, and an instance of zero width and zero height adds nothing,
        // because united() ignores a null rectangle. An empty list gives a null rectangle.
        if (instance)
            box = box.united(instance->geometry());
    }
    return box;
}

bool SystemViewBaseInstance::isOverlappedBySiblings() const
{
    SystemViewBaseGroupInstance* group = parentGroup();
    if (!group)
        return false;
    const QList<SystemViewBaseInstance*> siblings = group->instancesByZOrder(false);
    // The list includes this instance, so a single entry means there are no siblings.
    if (siblings.size() < 2)
        return false;
    auto widened = [](const SystemViewBaseInstance* instance) {
        // Only the sides are widened, so neighbours closer than 22 units across count as
        // overlapping. With a right edge at 100 and a left edge at 120, the widened edges are 111
        // and 109 and cross; at 122 they merely touch at 111, which intersects() rejects.
        return instance->geometry().adjusted(-SIBLING_MARGIN, 0, SIBLING_MARGIN, 0);
    };
    const QRectF own = widened(this);
    for (SystemViewBaseInstance* sibling : siblings) {
        // Siblings strictly below are left out, while those of equal z count. An unset z makes
        // this comparison false, so such siblings are tested as well.
        if (sibling == this || sibling->z() < _z)
            continue;
        if (widened(sibling).intersects(own))
            return true;
    }
    return false;
}

// --- Dragging and restoring ---------------------------------------------------------------------

void SystemViewBaseInstance::startDrag()
{
    // Opens the bracket that finishDrag closes; dragTo and dragBy send only the changes in
    // between.
    Q_EMIT geometryChangesStarted();
}

void SystemViewBaseInstance::dragTo(const QPointF& position)
{
    dragTo(position.x(), position.y());
}

void SystemViewBaseInstance::dragTo(double x, double y)
{
    if (_setPosition(x, y))
        Q_EMIT geometryChanged(geometry());
}

void SystemViewBaseInstance::dragBy(double dx, double dy)
{
    if (std::abs(dx) <= DELTA_EPSILON && std::abs(dy) <= DELTA_EPSILON)
        return;
    // An unset coordinate gives NaN here, which _setPosition leaves alone: such an instance can
    // not be dragged along that axis by a delta.
    if (_setPosition(_x + dx, _y + dy))
        Q_EMIT geometryChanged(geometry());
}

void SystemViewBaseInstance::finishDrag()
{
    // Sent even when nothing moved, so that the start is matched.
    Q_EMIT geometryChangesFinished();
}

// The unnamed argument is the content scale, which this class does not use; subclasses with a
// scale can override. The result speaks of the rectangle only, so restoring nothing but a new z
// brings no geometry bracket.
bool SystemViewBaseInstance::_restoreSystemViewData(const QRectF& rect, double z, double)
{
    if (!std::isnan(z) && !fuzzyEqual(z, _z)) {
        _z = z;
        Q_EMIT zChanged();
    }
    return _setGeometry(rect.x(), rect.y(), rect.width(), rect.height());
}

void SystemViewBaseInstance::restoreGeometry(const QRectF& rect, bool notify)
{
    // NaN stands for "not restored": z keeps its value.
    restoreSystemViewData(rect, INSTANCE_NOT_SET, INSTANCE_NOT_SET, notify);
}

void SystemViewBaseInstance::restoreGeometryAndZ(const QRectF& rect, double z, bool notify)
{
    restoreSystemViewData(rect, z, INSTANCE_NOT_SET, notify);
}

void SystemViewBaseInstance::restoreGeometryAndContentScale(const QRectF& rect, double contentScale, bool notify)
{
    restoreSystemViewData(rect, INSTANCE_NOT_SET, contentScale, notify);
}

void SystemViewBaseInstance::restoreSystemViewData(const QRectF& rect, double z, double contentScale, bool notify)
{
    // The restore has to run whatever notify says, hence its place on the left of the &&. Without
    // notify the signals of x, y, width, height and z still go out; only the bracket is withheld.
    if (_restoreSystemViewData(rect, z, contentScale) && notify)
        _notifyGeometryChanged();
}

// --- Mappings -----------------------------------------------------------------------------------

QPointF SystemViewBaseInstance::mapToSystem(double x, double y) const
{
    // Goes through the parent's content, the space in which x and y are expressed, then up group
    // by group.
    return mapFromParentContentToSystem(mapToParentContent(x, y));
}

QRectF SystemViewBaseInstance::mapToSystem(const QRectF& rect) const
{
    return mapFromParentContentToSystem(mapToParentContent(rect));
}

QPointF SystemViewBaseInstance::mapFromParentContentToSystem(double x, double y) const
{
    QPointF point(x, y);
    // Each step leaves one group's content for its parent's, so the order from nearest to root
    // matters as soon as a group shifts or scales its content. With no parent group the point
    // comes back unchanged.
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup())
        point = group->mapFromContentToParentContent(point);
    return point;
}

QRectF SystemViewBaseInstance::mapFromParentContentToSystem(const QRectF& rect) const
{
    QRectF mapped = rect;
    for (SystemViewBaseGroupInstance* group = parentGroup(); group; group = group->parentGroup())
        mapped = group->mapFromContentToParentContent(mapped);
    return mapped;
}

QPointF SystemViewBaseInstance::mapFromSystemToParentContent(double x, double y) const
{
    QPointF point(x, y);
    // Instances know only their parents, so the way down from the root needs the chain collected
    // first and walked in reverse, undoing the steps of mapFromParentContentToSystem in the
    // opposite order.
    const QList<SystemViewBaseGroupInstance*> ancestors = _ancestors();
    for (auto it = ancestors.crbegin(); it != ancestors.crend(); ++it)
        point = (*it)->mapFromParentContentToContent(point);
    return point;
}

QRectF SystemViewBaseInstance::mapFromSystemToParentContent(const QRectF& rect) const
{
    QRectF mapped = rect;
    const QList<SystemViewBaseGroupInstance*> ancestors = _ancestors();
    for (auto it = ancestors.crbegin(); it != ancestors.crend(); ++it)
        mapped = (*it)->mapFromParentContentToContent(mapped);
    return mapped;
}

QPointF SystemViewBaseInstance::mapFromSystem(double x, double y) const
{
    return mapFromParentContent(mapFromSystemToParentContent(x, y));
}

QRectF SystemViewBaseInstance::mapFromSystem(const QRectF& rect) const
{
    return mapFromParentContent(mapFromSystemToParentContent(rect));
}

namespace {
// Maps a point or a rectangle up from the parent content of an instance to an ancestor's content.
template <typename T>
T mapUpToAncestor(const SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* ancestor, T value)
{
    Q_ASSERT(ancestor);
    SystemViewBaseGroupInstance* group = instance->parentGroup();
    // Stops before the ancestor's own mapping, so the value ends in its content. For an instance
    // in G2, itself in G1, and G1 as ancestor, only the mapping of G2 is applied; when the
    // ancestor is the direct parent the value does not change.
    while (group && group != ancestor) {
        value = group->mapFromContentToParentContent(value);
        group = group->parentGroup();
    }
    // The climb ran past the root: the value returned is then in system coordinates, not in the
    // content of the group asked for.
    if (!group) {
        qWarning() << "mapFromParentContentToAncestorContent: instance" << (ancestor ? ancestor->uuid() : QString())
                   << "is not an ancestor of instance" << instance->uuid();
    }
    return value;
}
} // namespace

QPointF SystemViewBaseInstance::mapFromParentContentToAncestorContent(SystemViewBaseGroupInstance* ancestor,
                                                                      const QPointF& point) const
{
    return mapUpToAncestor(this, ancestor, point);
}

QRectF SystemViewBaseInstance::mapFromParentContentToAncestorContent(SystemViewBaseGroupInstance* ancestor,
                                                                     const QRectF& rect) const
{
    return mapUpToAncestor(this, ancestor, rect);
}

QPointF SystemViewBaseInstance::mapToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QPointF& point) const
{
    // Starts one space lower than mapFromParentContentToAncestorContent: the point is in the
    // instance's own coordinates.
    return mapUpToAncestor(this, ancestor, mapToParentContent(point));
}

QRectF SystemViewBaseInstance::mapToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QRectF& rect) const
{
    return mapUpToAncestor(this, ancestor, mapToParentContent(rect));
}

// --- Sizes and bounds ---------------------------------------------------------------------------

namespace {
// Lets _checkExtent see an unset extent that stays unset as unchanged, which fuzzyEqual alone
// would report as a change.
bool sameOrBothNaN(double a, double b)
{
    return SystemViewBaseInstance::fuzzyEqual(a, b) || (std::isnan(a) && std::isnan(b));
}
} // namespace

// Gathers the extent, its bounds and their signals for one axis, so that the setters below are
// written once for width and height. Writes through it reach the instance's own fields.
SystemViewBaseInstance::Dimension SystemViewBaseInstance::_dimension(bool width)
{
    if (width)
        return {_width, _minimumWidth, _maximumWidth, &SystemViewBaseInstance::widthChanged,
                &SystemViewBaseInstance::minimumWidthChanged, &SystemViewBaseInstance::maximumWidthChanged};
    return {_height, _minimumHeight, _maximumHeight, &SystemViewBaseInstance::heightChanged,
            &SystemViewBaseInstance::minimumHeightChanged, &SystemViewBaseInstance::maximumHeightChanged};
}

// With bounds 50 and 200, 30 becomes 50 and 300 becomes 200. The maximum is applied last and so
// wins over a larger minimum; a NaN bound or a negative maximum sets no limit, and a NaN value
// passes through.
double SystemViewBaseInstance::Dimension::clamped(double value) const
{
    if (!std::isnan(minimum) && value < minimum)
        value = minimum;
    if (!std::isnan(maximum) && maximum >= 0 && maximum < value)
        value = maximum;
    return value;
}

bool SystemViewBaseInstance::_setExtent(bool width, double value)
{
    Dimension dimension = _dimension(width);
    // NaN keeps the current extent. The request is compared before clamping: asking for 300 when
    // the width already stands at its maximum of 200 writes 200 again, emits the signal and
    // returns true.
    if (std::isnan(value) || fuzzyEqual(value, dimension.extent))
        return false;
    dimension.extent = dimension.clamped(value);
    Q_EMIT(this->*dimension.changed)();
    return true;
}

// Brings the current extent back within the bounds after one of them changed; the result tells
// whether it had to move.
bool SystemViewBaseInstance::_checkExtent(bool width)
{
    Dimension dimension = _dimension(width);
    const double clamped = dimension.clamped(dimension.extent);
    if (sameOrBothNaN(clamped, dimension.extent))
        return false;
    dimension.extent = clamped;
    Q_EMIT(this->*dimension.changed)();
    return true;
}

bool SystemViewBaseInstance::_setBound(bool width, bool minimum, double value)
{
    Dimension dimension = _dimension(width);
    double& bound = minimum ? dimension.minimum : dimension.maximum;
    const double other = minimum ? dimension.maximum : dimension.minimum;
    // NaN removes the bound and skips the limits below; a negative number is raised to 0. With a
    // maximum of 100, a minimum of 150 is stored as 100.
    if (!std::isnan(value)) {
        value = std::max(value, 0.0);
        // A minimum never goes above the maximum, a maximum never below the minimum.
        if (!std::isnan(other) && (minimum ? !(other > value) : !(other < value)))
            value = other;
    }
    // NaN is never equal to itself: a bound set again to "no bound" is announced.
    if (fuzzyEqual(value, bound))
        return false;
    // The bound has to be stored before the check, which clamps against the stored fields. Width
    // 80 with a new minimum of 100 becomes 100: widthChanged goes out first, then the two bound
    // signals.
    bound = value;
    const bool changed = _checkExtent(width);
    Q_EMIT(this->*(minimum ? dimension.minimumChanged : dimension.maximumChanged))();
    Q_EMIT minimumOrMaximumGeometryChanged();
    // Tells whether the extent moved, not whether the bound did, so callers announce a geometry
    // change only when the size is really affected.
    return changed;
}

bool SystemViewBaseInstance::_setWidth(double width)
{
    return _setExtent(true, width);
}

bool SystemViewBaseInstance::_setHeight(double height)
{
    return _setExtent(false, height);
}

bool SystemViewBaseInstance::_checkWidth()
{
    return _checkExtent(true);
}

bool SystemViewBaseInstance::_checkHeight()
{
    return _checkExtent(false);
}

bool SystemViewBaseInstance::_setMinimumWidth(double value)
{
    return _setBound(true, true, value);
}

bool SystemViewBaseInstance::_setMinimumHeight(double value)
{
    return _setBound(false, true, value);
}

bool SystemViewBaseInstance::_setMaximumWidth(double value)
{
    return _setBound(true, false, value);
}

bool SystemViewBaseInstance::_setMaximumHeight(double value)
{
    return _setBound(false, false, value);
}

bool SystemViewBaseInstance::_setSize(double width, double height)
{
    // Two separate variables, here and in the two methods for bounds: calling both setters inside
    // one || would skip the height whenever the width changed.
    const bool widthChanged = _setWidth(width);
    const bool heightChanged = _setHeight(height);
    return widthChanged || heightChanged;
}

bool SystemViewBaseInstance::_setMinimumSize(double width, double height)
{
    const bool widthChanged = _setMinimumWidth(width);
    const bool heightChanged = _setMinimumHeight(height);
    return widthChanged || heightChanged;
}

bool SystemViewBaseInstance::_setMaximumSize(double width, double height)
{
    const bool widthChanged = _setMaximumWidth(width);
    const bool heightChanged = _setMaximumHeight(height);
    return widthChanged || heightChanged;
}

// For the bound setters too, the bracket is sent only when the new bound pushed the width or
// height.
#define SYSTEMVIEW_SIZE_SETTER(PUBLIC, PRIVATE)                                                    \
    void SystemViewBaseInstance::PUBLIC(double value)                                              \
    {                                                                                              \
        if (PRIVATE(value))                                                                        \
            _notifyGeometryChanged();                                                              \
    }
SYSTEMVIEW_SIZE_SETTER(setwidth, _setWidth)
SYSTEMVIEW_SIZE_SETTER(setheight, _setHeight)
SYSTEMVIEW_SIZE_SETTER(setminimumWidth, _setMinimumWidth)
SYSTEMVIEW_SIZE_SETTER(setminimumHeight, _setMinimumHeight)
SYSTEMVIEW_SIZE_SETTER(setmaximumWidth, _setMaximumWidth)
SYSTEMVIEW_SIZE_SETTER(setmaximumHeight, _setMaximumHeight)
#undef SYSTEMVIEW_SIZE_SETTER

void SystemViewBaseInstance::setsize(double width, double height)
{
    if (_setSize(width, height))
        _notifyGeometryChanged();
}

void SystemViewBaseInstance::setminimumSize(double width, double height)
{
    if (_setMinimumSize(width, height))
        _notifyGeometryChanged();
}

void SystemViewBaseInstance::setmaximumSize(double width, double height)
{
    if (_setMaximumSize(width, height))
        _notifyGeometryChanged();
}

// Writes the four values as they are, without clamping to the bounds. Unlike in _setPosition and
// _setExtent, a NaN is not skipped but stored, so callers must pass a complete rectangle.
bool SystemViewBaseInstance::_setGeometry(double x, double y, double width, double height)
{
    double* fields[] = {&_x, &_y, &_width, &_height};
    const double values[] = {x, y, width, height};
    void (SystemViewBaseInstance::*signals_[])() = {&SystemViewBaseInstance::xChanged, &SystemViewBaseInstance::yChanged,
                                                    &SystemViewBaseInstance::widthChanged,
                                                    &SystemViewBaseInstance::heightChanged};
    bool moves[4];
    for (int i = 0; i < 4; ++i) {
        moves[i] = !fuzzyEqual(values[i], *fields[i]); // NaN over NaN moves too
        if (moves[i])
            *fields[i] = values[i];
    }
    // A second loop, so that the first slot called already sees the whole new rectangle.
    for (int i = 0; i < 4; ++i) {
        if (moves[i])
            Q_EMIT(this->*signals_[i])();
    }
    return moves[0] || moves[1] || moves[2] || moves[3];
}

// NaN when a side is unset or practically zero; _fixSizeToPreserveAspectRatio then returns its
// size untouched.
double SystemViewBaseInstance::_currentAspectRatio() const
{
    if (std::isnan(_width) || std::isnan(_height) || qFuzzyIsNull(_width) || qFuzzyIsNull(_height))
        return INSTANCE_NOT_SET;
    return _width / _height;
}

QSizeF SystemViewBaseInstance::_fixSizeToPreserveAspectRatio(double width, double height, double aspectRatio,
                                                             bool enlarge)
{
    if (std::isnan(aspectRatio) || !(aspectRatio > 0) || std::isnan(width) || std::isnan(height)
        || qFuzzyIsNull(width) || qFuzzyIsNull(height))
        return {width, height};
    const double ratio = width / height;
    // Picks the side to keep so that the other one only grows (enlarge) or only shrinks. For 200 x
    // 200 and a ratio of 2, the size's own ratio is 1: enlarging keeps the height and gives 400 x
    // 200, shrinking keeps the width and gives 200 x 100.
    const bool byHeight = enlarge ? ratio < aspectRatio : aspectRatio <= ratio;
    return byHeight ? QSizeF(aspectRatio * height, height) : QSizeF(width, width / aspectRatio);
}

QSizeF SystemViewBaseInstance::_fixSizeToPreserveCurrentAspectRatio(double width, double height, bool enlarge) const
{
    return _fixSizeToPreserveAspectRatio(width, height, _currentAspectRatio(), enlarge);
}

// --- Resize protocol ----------------------------------------------------------------------------

void SystemViewBaseInstance::startResize(QQuickItem::TransformOrigin origin)
{
    // The bracket opens before the hook here and closes after it in finishResize, so whatever the
    // hooks change falls inside.
    Q_EMIT geometryChangesStarted();
    _startResize(origin);
}

void SystemViewBaseInstance::resize(QQuickItem::TransformOrigin origin, double x, double y, double width,
                                    double height)
{
    // A NaN argument never compares equal, so such a call goes on to _resize.
    if (fuzzyEqual(x, _x) && fuzzyEqual(y, _y) && fuzzyEqual(width, _width) && fuzzyEqual(height, _height))
        return;
    _resize(origin, x, y, width, height);
    // Sent whatever _resize made of the request; the rectangle is read afterwards and holds the
    // values it really settled on.
    Q_EMIT geometryChanged(geometry());
}

void SystemViewBaseInstance::finishResize(QQuickItem::TransformOrigin origin)
{
    _finishResize(origin);
    Q_EMIT geometryChangesFinished();
}

void SystemViewBaseInstance::fitToContent()
{
    Q_EMIT geometryChangesStarted();
    // The bracket is sent in any case, the change inside it only when the fit altered something.
    if (_fitToContent())
        Q_EMIT geometryChanged(geometry());
    Q_EMIT geometryChangesFinished();
}

// --- JSON ---------------------------------------------------------------------------------------

QJsonObject SystemViewBaseInstance::exportToJsonObject(bool) const
{
    QJsonObject json;
    json.insert(JSON_KEY_UUID, _uuid);
    json.insert(JSON_KEY_NAME, _name);
    json.insert(JSON_KEY_X, _x);
    json.insert(JSON_KEY_Y, _y);
    // An unset z and an unlocked state are left out, and initFromJsonObject reads an absent key as
    // "leave as it is".
    if (!std::isnan(_z))
        json.insert(JSON_KEY_Z, _z);
    json.insert(JSON_KEY_WIDTH, _width);
    json.insert(JSON_KEY_HEIGHT, _height);
    if (_locked)
        json.insert(JSON_KEY_LOCKED, true);
    return json;
}

QSizeF SystemViewBaseInstance::_getSizeFromJson(const QJsonObject& json)
{
    // A missing key gives NaN, which setsize ignores, so the current size stays; a key whose value
    // is not a number gives 0.
    return {json.contains(JSON_KEY_WIDTH) ? json.value(JSON_KEY_WIDTH).toDouble() : INSTANCE_NOT_SET,
            json.contains(JSON_KEY_HEIGHT) ? json.value(JSON_KEY_HEIGHT).toDouble() : INSTANCE_NOT_SET};
}

void SystemViewBaseInstance::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                const QString& path)
{
    // A uuid given at construction wins over the one in the document.
    if (_uuid.isEmpty() && json.contains(JSON_KEY_UUID))
        _uuid = json.value(JSON_KEY_UUID).toString();

    if (json.contains(JSON_KEY_NAME)) {
        // The path serves only the reports, so it is not built when nobody collects errors.
        const QString namePath = errors ? JsonPath::key(path, JSON_KEY_NAME) : QString();
        const QJsonValue value = json.value(JSON_KEY_NAME);
        if (value.isString()) {
            setname(value.toString());
            // The name may differ from the text just set if the hook in setname altered it; the
            // report quotes both, with special white space escaped to make it visible.
            if (errors && name() != value.toString()) {
                JsonPath::report(errors, QString::fromLatin1(JsonMessages::FORBIDDEN_CHARACTERS)
                                             .arg(namePath, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()),
                                                  name()));
            }
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_A_STRING).arg(namePath));
        }
        // For a value that is not a string, toString() gives an empty text, so the name is emptied
        // as well as reported.
        setname(value.toString());
    }

    const QSizeF size = _getSizeFromJson(json);
    setsize(size.width(), size.height());

    // As for the size, an absent coordinate becomes NaN and leaves the present one in place.
    const double x = json.contains(JSON_KEY_X) ? json.value(JSON_KEY_X).toDouble() : INSTANCE_NOT_SET;
    const double y = json.contains(JSON_KEY_Y) ? json.value(JSON_KEY_Y).toDouble() : INSTANCE_NOT_SET;
    setposition(x, y);

    // The type is tested, so a z that is absent or not a number changes nothing instead of
    // becoming 0.
    if (json.value(JSON_KEY_Z).isDouble())
        setz(json.value(JSON_KEY_Z).toDouble());

    // Can only lock: false or no key does not unlock, and lock() still refuses when canBeLocked is
    // off, so that flag must be set before reading.
    if (json.contains(JSON_KEY_LOCKED) && json.value(JSON_KEY_LOCKED).toBool())
        lock();
}
