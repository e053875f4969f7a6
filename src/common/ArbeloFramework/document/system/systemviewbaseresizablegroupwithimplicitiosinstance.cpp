/*
 * Manages the implicit IOs on a group's borders and the minimum height that makes room for their
 * rows. addImplicitIO tags a new IO, puts it in the list of its direction and listens to its
 * hasLinksChanged; when that signal finds the IO without links, it goes through removeImplicitIO.
 * A count watcher on each list leads to _onIOCountChanged, which recomputes the minimum height
 * through the derived class. Because of that virtual call, watchers and connections have to be off
 * before the destructor deletes links and IOs.
 */
#include "document/system/systemviewbaseresizablegroupwithimplicitiosinstance.h"

#include <algorithm>

SystemViewBaseResizableGroupWithImplicitIOsInstance::SystemViewBaseResizableGroupWithImplicitIOsInstance(
    const QString& uuid, QObject* parent)
    : SystemViewBaseResizableGroupInstance(uuid, parent)
{
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_watchIOCount(ZkCustomItemListModel<SystemViewIO>* list)
{
    // The lambda captures nothing and gets the group back as owner, so the cast relies on this
    // being the registered object.
    list->setCountWatcher(this, [](QObject* owner, AbstractZkCustomItemListModel*) {
        static_cast<SystemViewBaseResizableGroupWithImplicitIOsInstance*>(owner)->_onIOCountChanged();
    });
}

SystemViewBaseResizableGroupWithImplicitIOsInstance::~SystemViewBaseResizableGroupWithImplicitIOsInstance()
{
    // Goes first: a count change during the deletions below would reach the pure virtual
    // _computeMinimumHeight when the derived part is already gone. existing() is checked for null,
    // as a list may not have been made.
    for (ZkCustomItemListModel<SystemViewIO>* list : {_implicitInputs.existing(), _implicitOutputs.existing()}) {
        if (list)
            list->setCountWatcher(nullptr, nullptr);
    }
    _unsubscribeFromChildren();
    // Otherwise an IO losing its last link in _deleteHeldLinks would be removed from its list in
    // the middle of the teardown.
    for (SystemViewIO* io : _implicitInputs.toList() + _implicitOutputs.toList())
        disconnect(io, nullptr, this, nullptr);
    // The links count on the implicit IOs: they go first.
    _deleteHeldLinks();
    _implicitInputs.deleteAllItems();
    _implicitOutputs.deleteAllItems();
}

ZkCustomItemListModel<SystemViewIO>& SystemViewBaseResizableGroupWithImplicitIOsInstance::_implicitList(bool input)
{
    return *(input ? _implicitInputs : _implicitOutputs).model();
}

SystemViewIO* SystemViewBaseResizableGroupWithImplicitIOsInstance::getImplicitIO(SystemViewBaseIO* io1,
                                                                                 SystemViewBaseIO* io2) const
{
    Q_ASSERT(io1 && io2);
    if (!io1 || !io2)
        return nullptr;
    // Only io1 decides which side is searched; a tag for either IO is enough, and the first match
    // wins.
    const QList<SystemViewIO*> list = io1->isInput() ? _implicitInputs.toList() : _implicitOutputs.toList();
    for (SystemViewIO* io : list) {
        if (io && io->isImplicit() && (io->hasImplicitTag(io1) || io->hasImplicitTag(io2)))
            return io;
    }
    return nullptr;
}

// Does not look for an existing match, so callers ask getImplicitIO first to avoid duplicates. The
// new IO has no links yet and stays until a hasLinksChanged finds it without any.
SystemViewIO* SystemViewBaseResizableGroupWithImplicitIOsInstance::addImplicitIO(SystemViewBaseIO* io1,
                                                                                 SystemViewBaseIO* io2)
{
    Q_ASSERT(io1 && io2);
    const bool input = io1->isInput();
    auto* io = new SystemViewIO(input ? IOType::INPUT : IOType::OUTPUT, QString(), io1->resolvedValueType(), true,
                                this);
    // Tagged before it enters the list, so whoever reacts to the new row sees a complete IO.
    io->addImplicitTag(io1);
    io->addImplicitTag(io2);
    _implicitList(input).appendRow(io);
    _subscribeToImplicitIO(io);
    return io;
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::removeImplicitIO(SystemViewIO* io)
{
    Q_ASSERT(io && io->isImplicit());
    if (!io)
        return;
    ZkCustomItemListModel<SystemViewIO>& list = _implicitList(io->isInput());
    // Makes a repeated call, or one for another group's IO, do nothing.
    if (!list.contains(io))
        return;
    _unsubscribeToImplicitIO(io);
    list.remove(io);
    // From here on the pending deletion owns the IO, not the group.
    io->setParent(nullptr);
    // Later: the caller may be in the middle of the IO's own signal.
    io->deleteLater();
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_subscribeToImplicitIO(SystemViewIO* io)
{
    Q_ASSERT(io);
    // The unique connection makes a second subscription harmless.
    connect(io, &SystemViewBaseIO::hasLinksChanged, this,
            &SystemViewBaseResizableGroupWithImplicitIOsInstance::_removeImplicitIOIfNeeded, Qt::UniqueConnection);
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_unsubscribeToImplicitIO(SystemViewIO* io)
{
    Q_ASSERT(io);
    disconnect(io, &SystemViewBaseIO::hasLinksChanged, this,
               &SystemViewBaseResizableGroupWithImplicitIOsInstance::_removeImplicitIOIfNeeded);
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_removeImplicitIOIfNeeded()
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
    auto* io = qobject_cast<SystemViewIO*>(sender());
    if (io && !io->hasLinks())
        removeImplicitIO(io);
}

double SystemViewBaseResizableGroupWithImplicitIOsInstance::computeMinHeightFromIoCount(qint64 inputs,
                                                                                        qint64 outputs) const
{
    const double minimum = defaultGroupMinimumHeight();
    const qint64 rows = std::max(inputs, outputs);
    if (rows <= 0)
        return minimum;
    // Both sides share the rows, so the longer one counts. For 3 inputs and 5 outputs that is 5 *
    // 22 = 110, plus 23 for the default IO margins and the content margins.
    return std::max(minimum, double(rows) * IO_ROW_HEIGHT + contentTopMargin() + _iosTopMargin + _iosBottomMargin
                                 + contentBottomMargin());
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_updateMinimumHeight()
{
    const double height = _computeMinimumHeight();
    if (fuzzyEqual(height, groupMinimumHeight()))
        return;
    _setGroupMinimumHeight(std::max(defaultGroupMinimumHeight(), height));
    _updateGeometryData(true);
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::setiosTopMargin(double margin)
{
    // Clamped before the comparison, so a negative value on a margin of 0 changes nothing and
    // emits nothing.
    margin = std::max(margin, 0.0);
    if (fuzzyEqual(margin, _iosTopMargin))
        return;
    _iosTopMargin = margin;
    _updateMinimumHeight();
    Q_EMIT iosTopMarginChanged();
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::setiosBottomMargin(double margin)
{
    margin = std::max(margin, 0.0);
    if (fuzzyEqual(margin, _iosBottomMargin))
        return;
    _iosBottomMargin = margin;
    _updateMinimumHeight();
    Q_EMIT iosBottomMarginChanged();
}

void SystemViewBaseResizableGroupWithImplicitIOsInstance::_onIOCountChanged()
{
    const double before = height();
    _updateMinimumHeight();
    // Reports only growth; a lower minimum after a row has gone is not announced here.
    if (height() > before)
        _notifyGeometryChanged();
}
