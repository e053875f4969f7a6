/*
 * Backs a window that lists the conflicts between a class instance and one running agent and
 * applies the marked ones to the instance's class. onOpened sets the objects to follow and fills
 * the list; from then on signals from the instance and the conflicts keep the list, the count of
 * marked conflicts and canApplyToLibrary up to date. On the visual side, getBlockUrlForConflict
 * picks a QML block by conflict type, ConflictView creates the item for its source URL and takes
 * on its height, and BaseConflictContainer hands the conflict and the module to that item.
 */
#include "Conflicts/conflictsmodule.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewclassinstance.h"
#include "undoredo/undoredo.h"

const QUrl ConflictsModule::CONFLICTS_VERSION_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/VersionBlock.qml"));
const QUrl ConflictsModule::CONFLICTS_DESCRIPTION_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/DescriptionBlock.qml"));
const QUrl ConflictsModule::CONFLICTS_IOA_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/IOABlock.qml"));
const QUrl ConflictsModule::CONFLICTS_REPLY_ARGUMENT_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/ReplyArgumentBlock.qml"));
const QUrl ConflictsModule::CONFLICTS_SERVICE_ARGUMENT_URL(
    QStringLiteral("qrc:/qml/Conflicts/Blocks/ServiceArgumentBlock.qml"));
const QUrl ConflictsModule::CONFLICTS_SERVICE_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/ServiceBlock.qml"));
const QUrl ConflictsModule::CONFLICTS_REPLY_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/ReplyBlock.qml"));

// --- ConflictsModule ----------------------------------------------------------------------------

ConflictsModule::ConflictsModule(QObject* parent)
    : ArbeloModule(parent)
{
}

ConflictsModule::~ConflictsModule()
{
    // Clearing through the setters cuts the destroyed connections and tells listeners that the
    // objects are gone while the module can still answer them.
    _setinstance(nullptr);
    _setrunningAgentInfo(nullptr);
    _setencounteredAgentInfo(nullptr);
    _conflicts.clear();
}

SystemViewClassInstance* ConflictsModule::instance() const
{
    return qobject_cast<SystemViewClassInstance*>(_instance.data());
}

RunningAgentInfo* ConflictsModule::runningAgentInfo() const
{
    return qobject_cast<RunningAgentInfo*>(_runningAgentInfo.data());
}

EncounteredAgentInfo* ConflictsModule::encounteredAgentInfo() const
{
    return qobject_cast<EncounteredAgentInfo*>(_encounteredAgentInfo.data());
}

namespace {
// Follows `value` in `pointer`: `destroyed` reaches `onDestroyed` (the pointer already reads
// null then), and `changed` fires on a change.
template <typename Owner, typename T>
void follow(Owner* owner, QPointer<T>& pointer, T* value, void (Owner::*onDestroyed)(QObject*),
            void (Owner::*changed)())
{
    // Nothing is emitted for the same value. That includes setting null after the followed object
    // was destroyed, as the destroyed handler has already reported that change.
    if (pointer.data() == value)
        return;
    // Without this, the end of an object followed earlier would be reported as a change of the
    // present one.
    if (pointer)
        QObject::disconnect(pointer, &QObject::destroyed, owner, onDestroyed);
    // Assigned before the signal goes out, so listeners read the new value.
    pointer = value;
    if (value)
        QObject::connect(value, &QObject::destroyed, owner, onDestroyed);
    Q_EMIT(owner->*changed)();
}
} // namespace

void ConflictsModule::_setinstance(SystemViewClassInstance* value)
{
    follow<ConflictsModule, QObject>(this, _instance, value, &ConflictsModule::_oninstanceDestroyed,
                                     &ConflictsModule::instanceChanged);
}

void ConflictsModule::_setrunningAgentInfo(RunningAgentInfo* value)
{
    follow<ConflictsModule, QObject>(this, _runningAgentInfo, value, &ConflictsModule::_onrunningAgentInfoDestroyed,
                                     &ConflictsModule::runningAgentInfoChanged);
}

void ConflictsModule::_setencounteredAgentInfo(EncounteredAgentInfo* value)
{
    follow<ConflictsModule, QObject>(this, _encounteredAgentInfo, value,
                                     &ConflictsModule::_onencounteredAgentInfoDestroyed,
                                     &ConflictsModule::encounteredAgentInfoChanged);
}

void ConflictsModule::_oninstanceDestroyed(QObject*)
{
    Q_EMIT instanceChanged();
}

void ConflictsModule::_onrunningAgentInfoDestroyed(QObject*)
{
    Q_EMIT runningAgentInfoChanged();
}

void ConflictsModule::_onencounteredAgentInfoDestroyed(QObject*)
{
    Q_EMIT encounteredAgentInfoChanged();
}

// Needs a class instance as the object and exactly one custom argument, a running agent passed as
// QObject*. If either is missing, the module is left as it was.
void ConflictsModule::onOpened(QObject* object, const QVariantList& customArguments)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(object);
    if (!classInstance)
        return;
    RunningAgentInfo* agent =
        customArguments.size() == 1 ? qobject_cast<RunningAgentInfo*>(customArguments.first().value<QObject*>()) : nullptr;
    if (!agent) {
        qWarning() << "Conflicts window opened without one running agent: nothing to show";
        return;
    }
    qDebug() << "Conflicts for" << classInstance->name() << "(" << agent->agentUuid() << ")";
    _setinstance(classInstance);
    _setrunningAgentInfo(agent);
    EncounteredAgentsOnHost* record = classInstance->getExistingEncounteredAgentsOnHost(agent->host());
    // The record for the agent's own host is preferred and the attached one is the fallback. With
    // neither, the encountered agent is not set and the conflicts are listed all the same.
    if (!record)
        record = classInstance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    if (record)
        _setencounteredAgentInfo(record->getExistingEncounteredAgentInfo(agent->commandLine()));
    // The unique connection keeps _refresh from running twice per signal if the module is opened
    // again on the same instance.
    connect(classInstance, &SystemViewClassInstance::hasConflictsChanged, this, &ConflictsModule::_refresh,
            Qt::UniqueConnection);
    _fillConflicts();
    // Conflicts may have been marked before the window opened, and no signal will come for those,
    // so they are counted here. Later changes arrive through _applyConflictChanged.
    for (Conflict* conflict : _conflicts.toList()) {
        if (conflict && conflict->toBeApplied())
            ++_countConflictToApply;
    }
    _updateCanApply();
}

void ConflictsModule::_fillConflicts()
{
    // Emptied before the checks, so that the list shows nothing when the instance or the agent is
    // gone.
    _conflicts.clear();
    SystemViewClassInstance* classInstance = instance();
    RunningAgentInfo* agent = runningAgentInfo();
    if (!classInstance || !agent)
        return;
    const QList<Conflict*> conflicts = classInstance->getConflictsForAgent(agent->agentUuid());
    _conflicts.appendRows(conflicts);
    // A conflict that is still listed after a refill would otherwise be connected twice, and one
    // click on it would change the count by two.
    for (Conflict* conflict : conflicts)
        connect(conflict, &Conflict::toBeAppliedChanged, this, &ConflictsModule::_applyConflictChanged,
                Qt::UniqueConnection);
}

void ConflictsModule::_refresh()
{
    if (!instance() || !runningAgentInfo())
        return;
    _fillConflicts();
    _countConflictToApply = 0;
    _updateCanApply();
}

// The count stops at zero: once _refresh has reset it, a conflict that is then unmarked must not
// take it to -1.
void ConflictsModule::_applyConflictChanged(bool value)
{
    if (value)
        ++_countConflictToApply;
    else if (_countConflictToApply > 0)
        --_countConflictToApply;
    _updateCanApply();
}

// Emits only when the answer flips: going from 0 to 1 marked conflicts signals, from 1 to 2 does
// not, and from 1 to 0 does again.
void ConflictsModule::_updateCanApply()
{
    const bool can = _countConflictToApply > 0;
    if (can == _canApplyToLibrary)
        return;
    _canApplyToLibrary = can;
    Q_EMIT canApplyToLibraryChanged();
}

void ConflictsModule::applyToLibrary()
{
    qDebug() << "Conflicts to apply:" << _countConflictToApply;
    SystemViewClassInstance* classInstance = instance();
    Class* systemClass = classInstance ? classInstance->classObject() : nullptr;
    if (!systemClass) {
        qWarning() << "Conflicts can not be applied: the instance or its class is gone";
        return;
    }
    // The list as it stands now: applying makes the class recompute its conflicts, which
    // replaces the listed ones.
    QList<QPointer<Conflict>> conflicts;
    for (Conflict* conflict : _conflicts.toList())
        conflicts.append(conflict);
    UndoRedo* stack = UndoRedo::instance();
    // The macro makes all applied conflicts one undo step. The loop skips entries with continue
    // and has no early return, because beginMacro needs its matching endMacro.
    stack->beginMacro(tr("Apply conflicts to Library"));
    for (const QPointer<Conflict>& conflict : conflicts) {
        // Applying one conflict can delete others in the copied list or change their mark, so both
        // are checked again at each turn.
        if (!conflict || !conflict->toBeApplied())
            continue;
        qDebug() << "Will apply conflict" << conflict->toString();
        conflict->applyConflict(systemClass);
        // A refresh set off by applyConflict may already have put the count at zero.
        if (_countConflictToApply > 0)
            --_countConflictToApply;
    }
    stack->endMacro();
    // Evaluated once at the end, with whatever count the applied conflicts and refreshes have
    // left.
    _updateCanApply();
}

// The first cast that succeeds decides. Null or an unknown type fails them all and returns an
// empty URL, for which ConflictView creates no item.
QUrl ConflictsModule::getBlockUrlForConflict(Conflict* conflict) const
{
    if (qobject_cast<VersionConflict*>(conflict))
        return CONFLICTS_VERSION_URL;
    if (qobject_cast<DescriptionConflict*>(conflict))
        return CONFLICTS_DESCRIPTION_URL;
    if (qobject_cast<IOAConflict*>(conflict))
        return CONFLICTS_IOA_URL;
    if (qobject_cast<ServiceArgumentConflict*>(conflict))
        return CONFLICTS_SERVICE_ARGUMENT_URL;
    if (qobject_cast<ServiceConflict*>(conflict))
        return CONFLICTS_SERVICE_URL;
    if (qobject_cast<ReplyArgumentConflict*>(conflict))
        return CONFLICTS_REPLY_ARGUMENT_URL;
    if (qobject_cast<ReplyConflict*>(conflict))
        return CONFLICTS_REPLY_URL;
    qWarning() << "No url for this type of conflict";
    return {};
}

// --- ConflictView -------------------------------------------------------------------------------

ConflictView::ConflictView(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ConflictView::setsource(const QUrl& source)
{
    if (source == _source)
        return;
    _source = source;
    // Before the component is complete this call does nothing and the URL is merely stored;
    // componentComplete then creates the item.
    _createItem();
    Q_EMIT sourceChanged();
}

void ConflictView::componentComplete()
{
    QQuickItem::componentComplete();
    // Waiting until now lets QML assign the other properties first, in whatever order, so that
    // _initialProperties finds the conflict and the module in place.
    _createItem();
}

void ConflictView::_clearItem()
{
    if (!_item)
        return;
    QQuickItem* item = _item;
    // Disconnected first, so that the old item's height changes and destruction are no longer
    // taken for those of its successor.
    disconnect(item, nullptr, this, nullptr);
    // deleteLater leaves the item alive until the event loop runs again, so it is hidden to keep
    // it from showing through the new one.
    item->setOpacity(0);
    item->deleteLater();
    _item = nullptr;
    Q_EMIT itemChanged();
    setImplicitSize(0, 0);
}

void ConflictView::_createItem()
{
    if (!isComponentComplete())
        return;
    // The old item goes before the new one is tried. If the URL is invalid or creation fails, the
    // view stays empty with an implicit size of zero.
    _clearItem();
    if (!_source.isValid())
        return;
    QQuickItem* item = _createItemFromUrl(_source);
    if (!item)
        return;
    connect(item, &QQuickItem::implicitHeightChanged, this, &ConflictView::_onItemHeightChanged);
    // The QObject parent makes the view own the item, while the parent item makes it part of the
    // scene; neither call does the work of the other.
    item->setParent(this);
    item->setParentItem(this);
    // Ties the four sides of the item to the view's own anchor lines, so the item fills the view.
    // The view in turn takes its height from the item's implicitHeight, so a block must not derive
    // its implicitHeight from its height.
    if (QObject* anchors = item->property("anchors").value<QObject*>()) {
        for (const char* side : {"top", "left", "bottom", "right"})
            anchors->setProperty(side, property(side));
        for (const char* margin : {"margins", "topMargin", "leftMargin", "bottomMargin", "rightMargin"})
            anchors->setProperty(margin, 0);
    }
    _item = item;
    connect(item, &QObject::destroyed, this, &ConflictView::_onitemDestroyed);
    Q_EMIT itemChanged();
    setHeight(item->implicitHeight());
    setImplicitHeight(item->implicitHeight());
}

QQuickItem* ConflictView::_createItemFromUrl(const QUrl& url)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    if (!url.isValid()) {
        qWarning() << "warning: invalid URL" << url;
        return nullptr;
    }
    QQmlComponent component(engine, url);
    // The component has to be ready at once, as it is for a qrc URL. One that is still loading,
    // such as a remote file, is treated as a failure.
    if (!component.isReady()) {
        qWarning() << "warning: errors in QML file" << url;
        for (const QQmlError& error : component.errors())
            qWarning() << "warning: QML error:" << error.toString();
        return nullptr;
    }
    // The properties are set during creation, so the block's bindings see the conflict and the
    // module from their first evaluation.
    QObject* object = component.createWithInitialProperties(_initialProperties(), qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(object);
    // A root object that is not a visual item cannot be shown and has no owner yet, so it is
    // deleted here. If creation failed, the pointer is null and the delete does nothing.
    if (!item)
        delete object;
    return item;
}

void ConflictView::_onitemDestroyed(QObject*)
{
    Q_EMIT itemChanged();
}

void ConflictView::_onItemHeightChanged()
{
    if (_item) {
        setHeight(_item->implicitHeight());
        setImplicitHeight(_item->implicitHeight());
    }
}

// --- BaseConflictContainer ----------------------------------------------------------------------

BaseConflictContainer::BaseConflictContainer(QQuickItem* parent)
    : ConflictView(parent)
{
}

void BaseConflictContainer::setconflictsModule(ConflictsModule* value)
{
    follow(this, _conflictsModule, value, &BaseConflictContainer::_onconflictsModuleDestroyed,
           &BaseConflictContainer::conflictsModuleChanged);
}

void BaseConflictContainer::setconflict(Conflict* value)
{
    // Written out instead of calling follow, because follow expects a destroyed handler that takes
    // a QObject* and _onConflictDestroyed takes no argument.
    if (_conflict == value)
        return;
    if (_conflict)
        disconnect(_conflict, &QObject::destroyed, this, &BaseConflictContainer::_onConflictDestroyed);
    _conflict = value;
    if (value)
        connect(value, &QObject::destroyed, this, &BaseConflictContainer::_onConflictDestroyed);
    Q_EMIT conflictChanged();
}

void BaseConflictContainer::_onconflictsModuleDestroyed(QObject*)
{
    Q_EMIT conflictsModuleChanged();
}

void BaseConflictContainer::_onConflictDestroyed()
{
    Q_EMIT conflictChanged();
}

// Read when the view creates an item. A value that is null is left out of the map, so the block
// keeps its own default for that property.
QVariantMap BaseConflictContainer::_initialProperties() const
{
    QVariantMap properties;
    if (_conflictsModule)
        properties.insert(QStringLiteral("conflictsModule"), QVariant::fromValue(_conflictsModule.data()));
    if (_conflict)
        properties.insert(QStringLiteral("conflict"), QVariant::fromValue(_conflict.data()));
    return properties;
}
