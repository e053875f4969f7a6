/*
 * Runs the list of packages and classes, its selection, and the choice of the page shown for an
 * element. Rows are stored unsorted in _listViewModel and shown through the sorted _currentList,
 * so every index used for selection refers to the sorted list. _rowOf finds the row of an element
 * without a search. Expanding a package creates rows for its children, and collapsing it deletes
 * the rows of everything beneath it, so an element may have no row. The selected set, the selected
 * flag on each row, the anchor _selectionStart and the current element have to change together,
 * which is why clicks go through a few shared helpers.
 */
#include "classes.h"

#include <QDebug>

#include "document/system/class.h"
#include "document/system/documentsection.h"
#include "document/system/library.h"
#include "document/system/packageorelement.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/arbeloclassplugin.h"
#include "plugins/pluginmanager.h"

// These pages stand in when the plug-in or the current element supplies no valid URL.
const QUrl CLASSES_PACKAGEVIEW_FALLBACK_URL(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/FallbackPackageViewItem.qml"));
const QUrl CLASSES_CLASSVIEW_FALLBACK_URL(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/FallbackClassViewItem.qml"));
const QUrl CLASSES_BLOCK_FALLBACK_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/Blocks/FallbackBlock.qml"));
const QUrl CLASSES_BLOCK_TABLE_OF_CONTENTS_ENTRY_FALLBACK_URL(
    QStringLiteral("qrc:/qml/Arbelo/Library/Classes/ClassView/BlockEntries/FallbackBlockEntry.qml"));

Classes::Classes(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent)
    : BaseArbeloLibraryController(isPrimaryWindow, leftPanelVisible, parent)
{
    // Without the left panel no row is ever created. Opening an element still makes it current,
    // but it has no list index and nothing becomes selected.
    if (!leftPanelVisible)
        return;
    _currentList.setSourceModel(&_listViewModel);
    _currentList.sort(0);
    connect(SystemDocumentHandler::instance(), &SystemDocumentHandler::documentChanged, this,
            &Classes::_resetCurrentList);
    // The signal reports later changes only, so the document that is already open is loaded by
    // this direct call.
    _resetCurrentList();
}

Classes::~Classes()
{
    // The sorted list is detached first, so it does not follow the deletions below. The selection,
    // the anchor and the map hold plain row pointers and are emptied before the rows are deleted.
    _currentList.setSourceModel(nullptr);
    QList<ClassesListItem*> rows = _listViewModel.toList();
    for (ClassesListItem* row : rows)
        _disconnectRow(row);
    _selectedClassesListItems.clear();
    _selectionStart = nullptr;
    _rowOf.clear();
    _listViewModel.deleteAllItems();
}

bool Classes::canOpen(QObject* object, const QVariantList&)
{
    if (!object)
        return false;
    if (qobject_cast<PackageOrClass*>(object))
        return true;
    auto* instance = qobject_cast<SystemViewClassInstance*>(object);
    return instance && instance->classObject();
}

void Classes::setnewItemIncomingInList(bool value)
{
    if (_newItemIncomingInList == value)
        return;
    _newItemIncomingInList = value;
    Q_EMIT newItemIncomingInListChanged();
}

Library* Classes::_library()
{
    return SystemDocumentHandler::instance()->library();
}

void Classes::open(QObject* object, const QVariantList&)
{
    // Opening an instance shows its class. A null object or one of another type matches neither
    // cast and changes nothing.
    if (auto* instance = qobject_cast<SystemViewClassInstance*>(object)) {
        if (!instance->classObject()) {
            qWarning() << Q_FUNC_INFO << "class instance without class";
            return;
        }
        _selectCurrentPackageAndResetMultiSelection(instance->classObject());
    } else if (auto* packageOrClass = qobject_cast<PackageOrClass*>(object)) {
        _selectCurrentPackageAndResetMultiSelection(packageOrClass);
    }
}

void Classes::close() {}

void Classes::clear()
{
    _resetMultipleSelection();
    setcurrentPackageOrClass(nullptr);
}

// --- Rows ---

qsizetype Classes::_indexOf(ClassesListItem* row) const
{
    return row ? _currentList.indexOf(row) : -1;
}

// Makes the row and its connections but does not put it into the model; the caller appends it. The
// element must not be null, as its destroyed signal is connected.
ClassesListItem* Classes::_createClassesListItem(bool isRootPackage, PackageOrClass* packageOrClass)
{
    auto* row = new ClassesListItem(isRootPackage, packageOrClass);
    connect(row, &ClassesListItem::packageOrClassPropertyChanged, this,
            &Classes::_onClassListItemPackageOrClassPropertyChanged);
    // The first row of an element keeps the map entry; a second one would not replace it.
    if (!_rowOf.contains(packageOrClass)) {
        _rowOf.insert(packageOrClass, row);
        // A destroyed element's address may come back for another one: its entry goes with it.
        // The watch lives as long as the row: a collapsed or removed row leaves nothing behind.
        connect(packageOrClass, &QObject::destroyed, row, [this, packageOrClass, row] {
            if (_rowOf.value(packageOrClass) == row)
                _rowOf.remove(packageOrClass);
        });
    }
    return row;
}

void Classes::_disconnectRow(ClassesListItem* row)
{
    disconnect(row, &ClassesListItem::packageOrClassPropertyChanged, this, nullptr);
    // When the element is already gone the cast gives null and there is nothing to unwatch. For a
    // package that was never expanded the disconnect simply finds no connection.
    if (auto* package = qobject_cast<Package*>(row->packageOrClass()))
        _unwatchPackageChildren(package);
}

// Only the watches of an expanded package's children: the package may also be the current element,
// whose own watches stay.
void Classes::_unwatchPackageChildren(Package* package)
{
    disconnect(package, &Package::packageOrClassAdded, this, &Classes::_addPackageOrClassToListModel);
    disconnect(package, &Package::packageOrClassRemoved, this, &Classes::_removePackageOrClassFromListModel);
}

void Classes::_onClassListItemPackageOrClassPropertyChanged()
{
    // A changed property can alter a row's place, so the sorted list is worked out again.
    _currentList.invalidate();
}

void Classes::_resetCurrentList()
{
    // Comes first because it clears the selected flag on rows that must still exist. The current
    // element is left as it is.
    _resetMultipleSelection();
    const QList<ClassesListItem*> rows = _listViewModel.toList();
    for (ClassesListItem* row : rows)
        _disconnectRow(row);
    _rowOf.clear();
    _listViewModel.deleteAllItems();
    Library* library = _library();
    if (!library)
        return;
    Q_ASSERT(library->rootPackage());
    if (!library->rootPackage())
        return;
    ClassesListItem* root = _createClassesListItem(true, library->rootPackage());
    _listViewModel.appendRow(root);
    // A fresh list is the root row plus its direct children; deeper levels get rows when their
    // package is expanded.
    expandClassesListItem(root);
}

ClassesListItem* Classes::getRootClassesListItem() const
{
    Library* library = _library();
    Q_ASSERT(library);
    return library ? _rowOf.value(library->rootPackage()) : nullptr;
}

ClassesListItem* Classes::_getClassesListItem(PackageOrClass* packageOrClass) const
{
    Q_ASSERT(packageOrClass);
    return _rowOf.value(packageOrClass);
}

// Gives -1 when nothing is current, and also when the current element has no row, for example
// below a collapsed package.
qsizetype Classes::currentListIndex() const
{
    if (!_currentPackageOrClass)
        return -1;
    return _indexOf(_rowOf.value(_currentPackageOrClass.data()));
}

void Classes::expandClassesListItem(ClassesListItem* row)
{
    Q_ASSERT(row && row->isExpandable());
    if (!row || row->isExpanded())
        return;
    auto* package = qobject_cast<Package*>(row->packageOrClass());
    if (!package)
        return;
    // From here on, children added to or removed from the package reach the list. The unique
    // connection keeps a package that is already watched from calling the slots twice.
    connect(package, &Package::packageOrClassAdded, this, &Classes::_addPackageOrClassToListModel,
            Qt::UniqueConnection);
    connect(package, &Package::packageOrClassRemoved, this, &Classes::_removePackageOrClassFromListModel,
            Qt::UniqueConnection);
    QList<ClassesListItem*> added;
    for (PackageOrClass* child : package->children().toList()) {
        // A child can already have a row: collapsing the root leaves the rows of Ruvidevi elements
        // in place, so expanding it again must not create them a second time.
        if (child && !_rowOf.contains(child))
            added.append(_createClassesListItem(false, child));
    }
    // One append for all children makes the sorted list handle a single insertion instead of one
    // per child.
    if (!added.isEmpty())
        _listViewModel.appendRows(added);
    row->setisExpanded(true);
}

void Classes::_addPackageOrClassToListModel(PackageOrClass* packageOrClass)
{
    if (!packageOrClass || _rowOf.contains(packageOrClass))
        return;
    // The row goes to the end of the source model; the sorted list gives it its visible place.
    _listViewModel.appendRow(_createClassesListItem(false, packageOrClass));
}

void Classes::_removePackageOrClassFromListModel(PackageOrClass* packageOrClass)
{
    if (!packageOrClass)
        return;
    QList<ClassesListItem*> removed;
    if (ClassesListItem* row = _rowOf.value(packageOrClass))
        removed.append(row);
    if (packageOrClass->isPackage()) {
        // Everything beneath a removed package goes too, at any depth. The separator at the end of
        // the prefix matters: removing net takes its content but leaves a sibling called network.
        const QString prefix = packageOrClass->fullyQualifiedName() + PackageOrElement::SUB_PACKAGE_SEPARATOR;
        for (ClassesListItem* row : _listViewModel.toList()) {
            PackageOrClass* element = row->packageOrClass();
            if (element && element != packageOrClass && element->fullyQualifiedName().startsWith(prefix))
                removed.append(row);
        }
    }
    for (ClassesListItem* row : std::as_const(removed))
        _disconnectRow(row);
    _deleteClassesListItem(removed);
}

// Takes rows out of the model, forgets each reference to them and only then deletes them. Callers
// disconnect the rows beforehand. The list passed in is empty afterwards, since its pointers are
// no longer valid.
void Classes::_deleteClassesListItem(QList<ClassesListItem*>& rows)
{
    if (rows.size() > 1) {
        // One pass over the list finds the runs of rows to remove; each run goes in one removal,
        // from the last one back, so the earlier indexes stay right.
        const QSet<ClassesListItem*> gone(rows.cbegin(), rows.cend());
        const QList<ClassesListItem*>& all = _listViewModel.toList();
        QList<std::pair<qsizetype, qsizetype>> runs;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (!gone.contains(all.at(i)))
                continue;
            // A row joins the last run when it directly follows it. Rows 2, 3, 4 and 7 give the
            // runs (2, 3) and (7, 1), first index and length; 7 is removed first, so 2 to 4 have
            // not moved.
            if (!runs.isEmpty() && runs.last().first + runs.last().second == i)
                ++runs.last().second;
            else
                runs.append({i, 1});
        }
        for (auto run = runs.crbegin(); run != runs.crend(); ++run)
            _listViewModel.remove(run->first, run->second);
    } else {
        for (ClassesListItem* row : std::as_const(rows))
            _listViewModel.remove(row);
    }
    for (ClassesListItem* row : std::as_const(rows)) {
        if (_selectionStart == row)
            _selectionStart = nullptr;
        _selectedClassesListItems.remove(row);
        if (PackageOrClass* element = row->packageOrClass()) {
            if (_rowOf.value(element) == row)
                _rowOf.remove(element);
        } else {
            // With the element gone its address is no longer available as a key, so the entry is
            // found by its row.
            for (auto it = _rowOf.begin(); it != _rowOf.end();) {
                if (it.value() == row)
                    it = _rowOf.erase(it);
                else
                    ++it;
            }
        }
    }
    qDeleteAll(rows);
    rows.clear();
    Q_EMIT nbClassesListItemDraggedChanged();
}

void Classes::collapseClassesListItem(ClassesListItem* row)
{
    Q_ASSERT(row && row->isExpandable());
    if (!row || !row->isExpanded())
        return;
    PackageOrClass* collapsed = row->packageOrClass();
    if (auto* package = qobject_cast<Package*>(collapsed))
        _unwatchPackageChildren(package);
    QList<ClassesListItem*> removed;
    const QString prefix = collapsed ? collapsed->fullyQualifiedName() + PackageOrElement::SUB_PACKAGE_SEPARATOR
                                     : QString();
    for (ClassesListItem* other : _listViewModel.toList()) {
        PackageOrClass* element = other->packageOrClass();
        if (other == row || !element)
            continue;
        // The root has no usable prefix and covers every element except the Ruvidevi ones. For
        // other packages the prefix matches content at any depth, so nested packages that were
        // expanded go as well.
        const bool inside = row->isRootPackage() ? !element->isRuvideviPackageOrClass()
                                                 : element->fullyQualifiedName().startsWith(prefix);
        if (inside)
            removed.append(other);
    }
    for (ClassesListItem* other : std::as_const(removed)) {
        _disconnectRow(other);
        // A current element whose row disappears is given up together with the whole selection.
        // This happens before the rows are deleted, because resetting the selection still writes
        // to them. If the current element stays visible, only the hidden rows leave the selection.
        if (other->packageOrClass() == _currentPackageOrClass) {
            _resetMultipleSelection();
            setcurrentPackageOrClass(nullptr);
        }
    }
    _deleteClassesListItem(removed);
    row->setisExpanded(false);
    // The index is looked up after the removal, as the row may have moved.
    Q_EMIT ensureCurrentListIndexVisibilityAndFocus(_indexOf(row));
}

void Classes::expandSelectedClassesListItem()
{
    // Loops over a copy, so a change to the selection while rows expand does not disturb the loop.
    const QSet<ClassesListItem*> selected = _selectedClassesListItems;
    for (ClassesListItem* row : selected)
        if (row->isExpandable())
            expandClassesListItem(row);
}

void Classes::collapseSelectedClassesListItem()
{
    const QSet<ClassesListItem*> top = _keepTopMostSelectedClassesListItem();
    for (ClassesListItem* row : top)
        if (row->isExpandable() && _listViewModel.holds(row))
            collapseClassesListItem(row);
}

// Works from the outermost package inwards, because the row of an inner package exists only once
// its parent is expanded. For the parts a, b and c it expands a, then b within a, then c within
// that. A level without a row is passed over.
void Classes::expandPackageAndParentPackages(const QString& packagePath)
{
    if (packagePath.isEmpty())
        return;
    QString prefix;
    for (const QString& part : packagePath.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        if (part.isEmpty())
            continue;
        prefix = prefix.isEmpty() ? part : prefix + PackageOrElement::SUB_PACKAGE_SEPARATOR + part;
        for (ClassesListItem* row : _listViewModel.toList()) {
            PackageOrClass* element = row->packageOrClass();
            if (element && element->isPackage() && element->fullyQualifiedName() == prefix) {
                if (!row->isExpanded())
                    expandClassesListItem(row);
                // The expansion has just added rows to the list being walked, so the walk ends
                // here and the next level fetches the list again.
                break;
            }
        }
    }
}

// Reduces the selection to rows that lie under no other selected package. With net, a class inside
// net and a class elsewhere selected, net and the outside class remain. A package with an empty
// name covers nothing here.
QSet<ClassesListItem*> Classes::_keepTopMostSelectedClassesListItem() const
{
    QSet<ClassesListItem*> result;
    for (ClassesListItem* row : _selectedClassesListItems) {
        PackageOrClass* element = row->packageOrClass();
        const QString name = element ? element->fullyQualifiedName() : QString();
        bool covered = false;
        for (ClassesListItem* kept : std::as_const(result)) {
            PackageOrClass* keptElement = kept->packageOrClass();
            if (keptElement && keptElement->isPackage() && !keptElement->fullyQualifiedName().isEmpty()
                && name.startsWith(keptElement->fullyQualifiedName() + PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
                covered = true;
                break;
            }
        }
        if (covered)
            continue;
        if (element && element->isPackage() && !name.isEmpty()) {
            const QString prefix = name + PackageOrElement::SUB_PACKAGE_SEPARATOR;
            // The set has no order, so a package can turn up after its own content; whatever was
            // kept beneath it is dropped now.
            for (auto it = result.begin(); it != result.end();) {
                PackageOrClass* other = (*it)->packageOrClass();
                if (other && other->fullyQualifiedName().startsWith(prefix))
                    it = result.erase(it);
                else
                    ++it;
            }
        }
        result.insert(row);
    }
    return result;
}

// A current package counts as itself, a current class as the package it lies in, and no current
// element as the root. The result is null only when there is no library or the chosen package
// itself is null.
Package* Classes::_getSelectedPackage() const
{
    Library* library = _library();
    if (!library)
        return nullptr;
    PackageOrClass* current = _currentPackageOrClass.data();
    if (!current)
        return library->rootPackage();
    if (auto* package = qobject_cast<Package*>(current))
        return package;
    Q_ASSERT(current->parentPackage());
    return current->parentPackage() ? current->parentPackage() : library->rootPackage();
}

// --- Current element and selection ---

void Classes::setcurrentPackageOrClass(PackageOrClass* packageOrClass)
{
    if (_currentPackageOrClass == packageOrClass)
        return;
    if (_currentPackageOrClass) {
        // Only these two connections are cut. The same element may be an expanded package whose
        // children are still watched for the list.
        disconnect(_currentPackageOrClass, &PackageOrElement::nameChanged, this, &Classes::_updateWindowTitle);
        disconnect(_currentPackageOrClass, &QObject::destroyed, this, &Classes::_onCurrentPackageOrClassDestroyed);
    }
    _currentPackageOrClass = packageOrClass;
    if (packageOrClass) {
        connect(packageOrClass, &QObject::destroyed, this, &Classes::_onCurrentPackageOrClassDestroyed);
        connect(packageOrClass, &PackageOrElement::nameChanged, this, &Classes::_updateWindowTitle);
        // Expands the packages on the element's path, so that its row can exist.
        // _selectCurrentPackageAndResetMultiSelection relies on this when it looks up the row
        // straight afterwards.
        expandPackageAndParentPackages(packageOrClass->package());
    }
    _updateWindowTitle();
    Q_EMIT currentPackageOrClassChanged();
}

void Classes::_onCurrentPackageOrClassDestroyed()
{
    _currentPackageOrClass = nullptr;
    Q_EMIT currentPackageOrClassChanged();
    // A secondary window closes with the element it shows; the primary window stays open with
    // nothing current.
    if (!isPrimaryWindow())
        Q_EMIT closeWindow();
}

void Classes::_updateWindowTitle()
{
    if (isPrimaryWindow())
        return;
    Q_EMIT setwindowTitle(_currentPackageOrClass ? tr("Class %1").arg(_currentPackageOrClass->name()) : tr("Class"));
}

void Classes::_resetMultipleSelection()
{
    for (ClassesListItem* row : std::as_const(_selectedClassesListItems))
        row->setisSelected(false);
    _selectedClassesListItems.clear();
    _selectionStart = nullptr;
    Q_EMIT nbClassesListItemDraggedChanged();
}

void Classes::_selectCurrentPackageAndResetMultiSelection(PackageOrClass* packageOrClass)
{
    // The order matters: the old selection is cleared, then the element becomes current, which can
    // create its row, and only then is the row looked up. An element without a row becomes
    // current, but no row is selected and there is no anchor.
    _resetMultipleSelection();
    setcurrentPackageOrClass(packageOrClass);
    if (!packageOrClass)
        return;
    ClassesListItem* row = _rowOf.value(packageOrClass);
    if (!row)
        return;
    _selectionStart = row;
    if (!row->isSelected()) {
        row->setisSelected(true);
        _selectedClassesListItems.insert(row);
        Q_EMIT nbClassesListItemDraggedChanged();
    }
    Q_EMIT ensureCurrentListIndexVisibilityAndFocus(currentListIndex());
}

// Keeps the row's flag and the selected set in step, and does nothing if the row already has the
// wanted state.
void Classes::_selectClassesListItem(ClassesListItem* row, bool select)
{
    if (row->isSelected() == select)
        return;
    row->setisSelected(select);
    if (select) {
        _selectedClassesListItems.insert(row);
    } else {
        _selectedClassesListItems.remove(row);
        // The current element should not stay on a row that was just deselected, so it moves to
        // the anchor's element, or to none without an anchor.
        if (row->packageOrClass() == _currentPackageOrClass)
            setcurrentPackageOrClass(_selectionStart ? _selectionStart->packageOrClass() : nullptr);
    }
    Q_EMIT nbClassesListItemDraggedChanged();
}

void Classes::selectClassesListItem(ClassesListItem* row)
{
    Q_ASSERT(row);
    if (row)
        _selectCurrentPackageAndResetMultiSelection(row->packageOrClass());
}

void Classes::multipleControlSelectClassesListItem(ClassesListItem* row)
{
    Q_ASSERT(row);
    if (!row)
        return;
    if (!_selectionStart) {
        _selectCurrentPackageAndResetMultiSelection(row->packageOrClass());
        return;
    }
    // The toggle runs while the anchor is still the previous row. Click A, then control-click B:
    // both are selected, A is current and B is the anchor. Control-click A again: A is deselected,
    // B becomes current, and A becomes the anchor.
    _selectClassesListItem(row, !row->isSelected());
    _selectionStart = row;
    Q_EMIT ensureCurrentListIndexVisibilityAndFocus(_indexOf(row));
}

// Deselects upwards from the index until it meets an unselected row. With rows 2 to 5 selected and
// index 5, it clears 5, 4, 3 and 2 and stops at 1. Rows of depth 0 are skipped and do not end the
// run.
void Classes::_unselectSuccessiveClassesListItemBefore(qsizetype index)
{
    for (qsizetype i = index; i >= 0; --i) {
        ClassesListItem* row = _rowAt(i);
        if (!row || row->depth() == 0)
            continue;
        if (!row->isSelected())
            break;
        _selectClassesListItem(row, false);
    }
}

// The same walk downwards, up to the end of the list.
void Classes::_unselectSuccessiveClassesListItemAfter(qsizetype index)
{
    const qsizetype count = _currentList.count();
    for (qsizetype i = index; i < count; ++i) {
        ClassesListItem* row = _rowAt(i);
        if (!row || row->depth() == 0)
            continue;
        if (!row->isSelected())
            break;
        _selectClassesListItem(row, false);
    }
}

// Both ends belong to the range. Rows of depth 0 cannot be selected and so do not count as
// unselected; a range whose start lies after its end gives false.
bool Classes::_hasUnselectedClassesListItemInRange(qsizetype start, qsizetype end) const
{
    for (qsizetype i = start; i <= end; ++i) {
        ClassesListItem* row = _rowAt(i);
        if (row && row->depth() > 0 && !row->isSelected())
            return true;
    }
    return false;
}

void Classes::_selectClassesListItemInRange(qsizetype start, qsizetype end)
{
    for (qsizetype i = start; i <= end; ++i) {
        ClassesListItem* row = _rowAt(i);
        if (row && row->depth() > 0 && !row->isSelected()) {
            // Adds to the selection without changing the current element or the anchor.
            row->setisSelected(true);
            _selectedClassesListItems.insert(row);
            Q_EMIT nbClassesListItemDraggedChanged();
        }
    }
}

// Makes the selection run from the anchor to the clicked row; the anchor stays put between
// shift-clicks. With the anchor at 5, clicking 9 selects 5 to 9. Clicking 7 next finds 6 and 7
// selected already and only deselects 8 and 9. Clicking 3 then clears 6 and 7 and selects 3 and 4,
// leaving 3 to 5.
void Classes::multipleShiftSelectClassesListItem(ClassesListItem* row)
{
    Q_ASSERT(row);
    if (!row)
        return;
    const qsizetype last = _currentList.count() - 1;
    qsizetype clicked = 0;
    if (_selectionStart) {
        clicked = _indexOf(row);
        Q_EMIT ensureCurrentListIndexVisibilityAndFocus(clicked);
    } else {
        // Without an anchor the clicked row becomes the anchor and index 0 the other end. A
        // shift-click on row 4 therefore selects from the top of the list down to row 4, apart
        // from rows of depth 0.
        _selectCurrentPackageAndResetMultiSelection(row->packageOrClass());
        clicked = 0;
    }
    Q_ASSERT(_selectionStart);
    // A negative index means the clicked row is not in the visible list, so there is no range to
    // work out.
    if (!_selectionStart || clicked < 0)
        return;
    const qsizetype anchor = _indexOf(_selectionStart);
    // A shift-click on the anchor itself shrinks the selection: the selected runs touching it on
    // either side are cleared.
    if (anchor == clicked) {
        if (clicked > 0)
            _unselectSuccessiveClassesListItemBefore(clicked - 1);
        if (clicked < last)
            _unselectSuccessiveClassesListItemAfter(clicked + 1);
    } else if (anchor < clicked) {
        // An unselected row in between means the range grows or changes sides. The run on the far
        // side of the anchor is cleared first, then the gap is filled.
        if (_hasUnselectedClassesListItemInRange(anchor + 1, clicked)) {
            if (anchor > 0)
                _unselectSuccessiveClassesListItemBefore(anchor - 1);
            _selectClassesListItemInRange(anchor + 1, clicked);
        } else if (clicked < last) {
            _unselectSuccessiveClassesListItemAfter(clicked + 1);
        }
    } else {
        if (_hasUnselectedClassesListItemInRange(clicked, anchor - 1)) {
            if (anchor < last)
                _unselectSuccessiveClassesListItemAfter(anchor + 1);
            _selectClassesListItemInRange(clicked, anchor - 1);
        } else if (clicked > 0) {
            _unselectSuccessiveClassesListItemBefore(clicked - 1);
        }
    }
}

void Classes::selectPreviousClassesListItem(ClassesListItem* row, bool multiSelection)
{
    Q_ASSERT(row);
    // If the row is not in the list, the index is -1 and the loop starts at -2, so nothing
    // happens. Rows of depth 0 are stepped over, and at the top the selection stays as it is.
    for (qsizetype i = _indexOf(row) - 1; i >= 0; --i) {
        ClassesListItem* other = _rowAt(i);
        if (other && other->depth() > 0) {
            if (multiSelection)
                multipleShiftSelectClassesListItem(other);
            else
                _selectCurrentPackageAndResetMultiSelection(other->packageOrClass());
            return;
        }
    }
}

void Classes::selectNextClassesListItem(ClassesListItem* row, bool multiSelection)
{
    Q_ASSERT(row);
    const qsizetype index = _indexOf(row);
    // Needed here, unlike when moving up: an index of -1 would start the loop at 0 and jump to the
    // top of the list.
    if (index < 0)
        return;
    const qsizetype count = _currentList.count();
    for (qsizetype i = index + 1; i < count; ++i) {
        ClassesListItem* other = _rowAt(i);
        if (other && other->depth() > 0) {
            if (multiSelection)
                multipleShiftSelectClassesListItem(other);
            else
                _selectCurrentPackageAndResetMultiSelection(other->packageOrClass());
            return;
        }
    }
}

bool Classes::doesPackageOrClassBelongToSelectedClassesListItem(PackageOrClass* packageOrClass) const
{
    if (!packageOrClass)
        return false;
    // Looks at the element's own row only: a class below a collapsed package has no row and gives
    // false, even when that package is selected.
    ClassesListItem* row = _rowOf.value(packageOrClass);
    return row && row->isSelected();
}

// --- Pages ---

QUrl Classes::getPackageOrClassViewUrl(PackageOrClass* packageOrClass, const QVariant&) const
{
    Q_ASSERT(packageOrClass);
    if (!packageOrClass)
        return {};
    QUrl url;
    // Without a plug-in for the type the URL stays empty, which is not valid, so the fallback
    // below is used.
    if (ArbeloClassPlugin* plugin = PluginManager::instance()->getClassPluginForType(packageOrClass->plugin()))
        url = packageOrClass->isPackage() ? plugin->getPackageViewItemUrl() : plugin->getClassViewItemUrl();
    if (url.isValid())
        return url;
    return packageOrClass->isPackage() ? CLASSES_PACKAGEVIEW_FALLBACK_URL : CLASSES_CLASSVIEW_FALLBACK_URL;
}

QUrl Classes::getSectionBlockUrl(DocumentSectionBlock* block, const QVariant&) const
{
    if (!block)
        return {};
    // The current element chooses the block's page. With nothing current the fallback is returned,
    // while a null block gets an empty URL.
    const QUrl url = _currentPackageOrClass ? _currentPackageOrClass->getSectionBlockUrl(block) : QUrl();
    return url.isValid() ? url : CLASSES_BLOCK_FALLBACK_URL;
}

QUrl Classes::getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block, const QVariant&) const
{
    if (!block)
        return {};
    const QUrl url = _currentPackageOrClass ? _currentPackageOrClass->getSectionBlockTableOfContentsEntryUrl(block)
                                            : QUrl();
    return url.isValid() ? url : CLASSES_BLOCK_TABLE_OF_CONTENTS_ENTRY_FALLBACK_URL;
}

void Classes::handleSectionClicked(const QString& section, DocumentSection* classSection)
{
    auto* textSection = qobject_cast<DocumentSingleTextSection*>(classSection);
    if (textSection && textSection->forceBlockOnClick()) {
        // Set before the block is created, so that whoever reacts to the new block can already see
        // the flag. It is not set back here.
        setnewItemIncomingInList(true);
        textSection->forceBlock();
        Q_EMIT handledSectionClicked(section, classSection);
        return;
    }
    // Other sections are left to the listeners; each click sends either this signal or
    // handledSectionClicked, never both.
    Q_EMIT unhandledSectionClicked(section, classSection);
}
