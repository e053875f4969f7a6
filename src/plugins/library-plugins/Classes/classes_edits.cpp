// The edits of packages and classes made from the classes library.
#include "classes.h"

#include <QDebug>

#include "document/system/class.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/system/packageorelement.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/undoredo.h"

namespace {

// Messages of the refused deletions, shown under the refusal's title.
QString notDeletableClass()
{
    // The texts go through Classes::tr, so their translation context is Classes although these
    // functions stand outside the class. Moving them to another context would detach existing
    // translations.
    return Classes::tr("It is a non-deletable class provided by a plugin");
}
QString classHasRunningAgents()
{
    return Classes::tr("It has instances that are running agents: you must first stop them or disconnect Arbelo");
}
QString classContainsRunningAgents()
{
    return Classes::tr(
        "It has instances containing running agents: you must first stop them or disconnect Arbelo");
}
QString rootNotDeletable()
{
    return Classes::tr("The root package can not be deleted");
}
QString packageHasNotDeletableClasses()
{
    // Used for a package and also for a group of selected elements, which is why it speaks of what
    // "it" contains.
    return Classes::tr("It contains non-deletable classes provided by plugins");
}
QString packageHasRunningAgents()
{
    return Classes::tr(
        "It contains classes whose instances are running agents: you must first stop them or disconnect Arbelo");
}
QString packageContainsRunningAgents()
{
    return Classes::tr("It contains classes whose instances contain running agents: you must first stop them or "
                       "disconnect Arbelo");
}

// Looks the instance up at each call instead of keeping a pointer, so nothing here depends on when
// the handler was created.
SystemDocumentHandler* handler()
{
    return SystemDocumentHandler::instance();
}

} // namespace

bool Classes::isPackageOrClassNameAlreadyUsedIn(const QString& packagePath, const QString& name, bool isPackage) const
{
    Library* library = _library();
    Q_ASSERT(library);
    // In a build without assertions, the absence of a library reads as "not used". Callers that go
    // on to edit must test for the library themselves.
    if (!library)
        return false;
    // Two separate lookups: a package is compared through the package query and a class through
    // the class query.
    return isPackage ? library->isPackageNameAlreadyUsedIn(packagePath, name)
                     : library->isClassNameAlreadyUsedIn(packagePath, name);
}

bool Classes::isPackageOrClassNameAlreadyUsedInSelectedPackage(const QString& name, bool isPackage) const
{
    Package* package = _getSelectedPackage();
    if (!package)
        return false;
    return isPackage ? package->isPackageNameAlreadyUsed(name) : package->isClassNameAlreadyUsed(name);
}

QString Classes::_generateValidPackageNameIn(const QString& packagePath, const QString& candidate,
                                             const QString& previousName) const
{
    // Cleaning comes first, so that the name tested is the one that would be stored. Callers must
    // rule out a name that cleans to nothing, as the assertion does not exist in a release build.
    const QString clean = PackageOrElement::cleanName(candidate);
    Q_ASSERT(!clean.isEmpty());
    Library* library = _library();
    // The lambda answers "is this name taken?" by building the full path and looking for a package
    // there. Without a library it answers no, so the search cannot go on for lack of one.
    return s_generateFreeName(
        clean,
        [&](const QString& name) {
            return library && library->getPackageWithPath(PackageOrElement::buildFullyQualifiedName(packagePath, name));
        },
        previousName);
}

QString Classes::_generateValidClassNameIn(const QString& packagePath, const QString& candidate,
                                           const QString& previousName) const
{
    const QString clean = PackageOrElement::cleanName(candidate);
    Q_ASSERT(!clean.isEmpty());
    Library* library = _library();
    // Same search as for packages, except that a class is found by package path and name as two
    // separate values, so no full path has to be built.
    return s_generateFreeName(
        clean, [&](const QString& name) { return library && library->getClassWithPackageAndName(packagePath, name); },
        previousName);
}

void Classes::createClass(const QString& classType, const QString& inPackageName, const QString& className,
                          SystemDocumentColor::Value color, SystemDocumentIcon::Value icon)
{
    // Also tests the cleaned name, because a name made up of rejected characters is not empty yet
    // leaves nothing to store. This upholds what the name generator asserts.
    if (className.isEmpty() || PackageOrElement::cleanName(className).isEmpty() || !_library()) {
        qWarning() << Q_FUNC_INFO << "no name or no document";
        return;
    }
    _createClassWithFullyQualifiedName(classType, PackageOrElement::buildFullyQualifiedName(inPackageName, className),
                                       color, icon);
}

void Classes::createPackage(const QString& packageType, const QString& inPackageName, const QString& newPackageName,
                            SystemDocumentColor::Value color, SystemDocumentIcon::Value icon)
{
    if (newPackageName.isEmpty() || PackageOrElement::cleanName(newPackageName).isEmpty() || !_library()) {
        qWarning() << Q_FUNC_INFO << "no name or no document";
        return;
    }
    _createPackageWithFullyQualifiedName(
        packageType, PackageOrElement::buildFullyQualifiedName(inPackageName, newPackageName), color, icon);
}

void Classes::_createClassWithFullyQualifiedName(const QString& classType, const QString& fullyQualifiedName,
                                                 SystemDocumentColor::Value color, SystemDocumentIcon::Value icon)
{
    // The full name is split again into path and last name, so that the free name is searched for
    // in the package where the class will go.
    const auto [path, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
    const QString valid = _generateValidClassNameIn(path, name);
    // The handler gets the generated name, not the requested one. The two differ when the
    // requested name is already taken in that package.
    Class* created = handler()->createClass(classType, valid, path, color, icon, false);
    // Without a created class the selection stays as it was. The warning shows the requested name
    // rather than the generated one.
    if (!created) {
        qWarning().noquote() << QStringLiteral("Failed to create class named '%1' in package '%2'").arg(name, path);
        return;
    }
    _selectCurrentPackageAndResetMultiSelection(created);
}

void Classes::_createPackageWithFullyQualifiedName(const QString& packageType, const QString& fullyQualifiedName,
                                                   SystemDocumentColor::Value color, SystemDocumentIcon::Value icon)
{
    const auto [path, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
    const QString valid = _generateValidPackageNameIn(path, name);
    Package* created = handler()->createPackage(packageType, valid, path, color, icon, false);
    if (!created) {
        qWarning().noquote() << QStringLiteral("Failed to create package named '%1' in package '%2'").arg(name, path);
        return;
    }
    // Reached only with a package that exists, so the current element is never replaced by null
    // after a failed creation.
    _selectCurrentPackageAndResetMultiSelection(created);
}

Class* Classes::getClassWithClassFQN(const QString& classFullyQualifiedName) const
{
    Library* library = _library();
    QStringList parts = PackageOrElement::getParts(classFullyQualifiedName);
    if (!library || parts.isEmpty())
        return nullptr;
    // takeLast removes the class name, so that what is left of the parts is the package path.
    // Parts a, b and C give the name C and a path joined from a and b; a lone C gives an empty
    // path.
    const QString name = parts.takeLast();
    return library->getClassWithPackageAndName(parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR), name);
}

void Classes::updatePackageOrClassName(PackageOrClass* packageOrClass, const QString& name)
{
    Q_ASSERT(packageOrClass);
    if (!packageOrClass)
        return;
    // The comparison uses the cleaned name: text that differs from the current name only by what
    // cleaning removes leads to no edit and no entry in the undo history.
    const QString clean = PackageOrElement::cleanName(name);
    const QString previous = packageOrClass->name();
    if (clean == previous || clean.isEmpty())
        return;
    // The current name is passed along as previousName, which tells the generator that this name
    // belongs to the element being renamed and not to a neighbour.
    if (auto* package = qobject_cast<Package*>(packageOrClass))
        handler()->updatePackageName(package,
                                     _generateValidPackageNameIn(packageOrClass->package(), clean, previous));
    else if (auto* systemClass = qobject_cast<Class*>(packageOrClass))
        handler()->updateClassName(systemClass, _generateValidClassNameIn(packageOrClass->package(), clean, previous));
}

void Classes::updatePackageOrClassColor(PackageOrClass* packageOrClass, SystemDocumentColor::Value color)
{
    // A null element is ignored silently, here and in the three updates below. The value is not
    // compared with the current one, so each call reaches the handler.
    if (packageOrClass)
        handler()->updatePackageOrClassColor(packageOrClass, color);
}

void Classes::updatePackageOrClassIcon(PackageOrClass* packageOrClass, SystemDocumentIcon::Value icon)
{
    if (packageOrClass)
        handler()->updatePackageOrClassIcon(packageOrClass, icon);
}

void Classes::updatePackageOrClassDescription(PackageOrClass* systemClass, const QString& description)
{
    if (systemClass)
        handler()->updatePackageOrClassDescription(systemClass, description);
}

void Classes::updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version)
{
    if (packageOrClass)
        handler()->updatePackageOrClassVersion(packageOrClass, version);
}

void Classes::duplicatePackageOrClass(PackageOrClass* packageOrClass)
{
    Q_ASSERT(packageOrClass);
    if (auto* systemClass = qobject_cast<Class*>(packageOrClass)) {
        // No previous name is given, unlike for a rename: the source keeps its name, so that name
        // counts as taken and the copy gets another one.
        const QString valid = _generateValidClassNameIn(systemClass->package(), systemClass->name());
        Class* copy = handler()->duplicateClass(systemClass, valid);
        if (copy)
            _selectCurrentPackageAndResetMultiSelection(copy);
    } else if (auto* package = qobject_cast<Package*>(packageOrClass)) {
        Package* parent = package->parentPackage();
        // The root package is the one without a parent. The copy needs a parent to be placed in,
        // so this test must come before the parent's path is read.
        if (!parent) {
            qCritical() << "Duplicate the root package is not allowed";
            return;
        }
        const QString valid = _generateValidPackageNameIn(parent->fullyQualifiedName(), package->name());
        Package* copy = handler()->duplicatePackage(package, valid);
        if (copy)
            _selectCurrentPackageAndResetMultiSelection(copy);
    }
}

void Classes::deletePackageOrClass(PackageOrClass* packageOrClass)
{
    Q_ASSERT(packageOrClass);
    if (auto* systemClass = qobject_cast<Class*>(packageOrClass)) {
        CanDeleteClassFlags flags;
        // The handler both answers and fills in the flags. They are read only after a refusal, to
        // tell the user why.
        if (handler()->canDeleteClass(systemClass, &flags)) {
            handler()->deleteClass(systemClass);
            return;
        }
        // Several reasons can hold at once and each adds its line. A class that is immutable and
        // also has running agents gives two lines.
        QStringList messages;
        if (flags & CanDeleteClassFlag::ClassIsImmutable)
            messages.append(notDeletableClass());
        if (flags & CanDeleteClassFlag::ClassInstanceHasRunningAgents)
            messages.append(classHasRunningAgents());
        if (flags & CanDeleteClassFlag::ClassInstanceContainsRunningAgents)
            messages.append(classContainsRunningAgents());
        Q_EMIT canNotDeleteClass(systemClass, messages.join(QLatin1Char('\n')));
    } else if (auto* package = qobject_cast<Package*>(packageOrClass)) {
        CanDeletePackageFlags flags;
        // Same course as for a class, with one more reason: the root package can never be deleted.
        if (handler()->canDeletePackage(package, &flags)) {
            handler()->deletePackage(package);
            return;
        }
        QStringList messages;
        if (flags & CanDeletePackageFlag::PackageIsRoot)
            messages.append(rootNotDeletable());
        if (flags & CanDeletePackageFlag::PackageHasImmutableClass)
            messages.append(packageHasNotDeletableClasses());
        if (flags & CanDeletePackageFlag::PackageClassInstanceHasRunningAgents)
            messages.append(packageHasRunningAgents());
        if (flags & CanDeletePackageFlag::PackageClassInstanceContainsRunningAgents)
            messages.append(packageContainsRunningAgents());
        Q_EMIT canNotDeletePackage(package, messages.join(QLatin1Char('\n')));
    }
}

void Classes::deleteSelectedClassesListItem()
{
    if (_selectedClassesListItems.isEmpty())
        return;
    // Work from the top-most rows, or a class selected together with its package would be deleted
    // a second time after the package had taken it away.
    const QSet<ClassesListItem*> top = _keepTopMostSelectedClassesListItem();
    // Elements are kept instead of rows, because deleting an element can also delete its row. The
    // QPointer turns null if an element disappears during the deletions.
    QList<QPointer<PackageOrClass>> items;
    for (ClassesListItem* row : top)
        if (row->packageOrClass())
            items.append(row->packageOrClass());
    // A lone element takes the single path, whose refusal names the element and uses wording made
    // for a class or a package.
    if (items.size() == 1) {
        deletePackageOrClass(items.first());
        return;
    }
    CanDeletePackageFlags packageFlags;
    CanDeleteClassFlags classFlags;
    bool allowed = true;
    for (PackageOrClass* item : std::as_const(items)) {
        // The call stands before "&& allowed" on purpose: the other way round, the first refusal
        // would skip the remaining calls and their reasons would never reach the flags.
        if (auto* package = qobject_cast<Package*>(item))
            allowed = handler()->canDeletePackage(package, &packageFlags) && allowed;
        else if (auto* systemClass = qobject_cast<Class*>(item))
            allowed = handler()->canDeleteClass(systemClass, &classFlags) && allowed;
    }
    if (allowed) {
        // The macro groups the deletions so that one undo brings them all back. No return may be
        // placed between beginMacro and endMacro.
        UndoRedo::instance()->beginMacro(QStringLiteral("Delete selected packages and classes"));
        for (const QPointer<PackageOrClass>& item : std::as_const(items)) {
            // A package deleted before may have taken nothing else: the top-most rows are disjoint.
            if (auto* package = qobject_cast<Package*>(item.data()))
                handler()->deletePackage(package);
            else if (auto* systemClass = qobject_cast<Class*>(item.data()))
                handler()->deleteClass(systemClass);
        }
        UndoRedo::instance()->endMacro();
        return;
    }
    QStringList messages;
    if (packageFlags & CanDeletePackageFlag::PackageIsRoot)
        messages.append(rootNotDeletable());
    // Package and class flags lead to the same sentence, so each reason appears once at most. A
    // group with an immutable class and a package containing another gives one line, not two.
    if ((packageFlags & CanDeletePackageFlag::PackageHasImmutableClass)
        || (classFlags & CanDeleteClassFlag::ClassIsImmutable))
        messages.append(packageHasNotDeletableClasses());
    if ((packageFlags & CanDeletePackageFlag::PackageClassInstanceHasRunningAgents)
        || (classFlags & CanDeleteClassFlag::ClassInstanceHasRunningAgents))
        messages.append(packageHasRunningAgents());
    if ((packageFlags & CanDeletePackageFlag::PackageClassInstanceContainsRunningAgents)
        || (classFlags & CanDeleteClassFlag::ClassInstanceContainsRunningAgents))
        messages.append(packageContainsRunningAgents());
    Q_EMIT canNotDeleteSelection(messages.join(QLatin1Char('\n')));
}

// --- Moves ---

bool Classes::_isNameTakenIn(PackageOrClass* packageOrClass, const QString& packagePath) const
{
    return isPackageOrClassNameAlreadyUsedIn(packagePath, packageOrClass->name(), packageOrClass->isPackage());
}

// Moves the library model cannot take whatever the panel shows: an element the plug-ins
// provide, a target that a plug-in provides (other than the root) or that does not exist for a
// package, and a package into itself or below itself.
bool Classes::_isMoveUnsafe(PackageOrClass* packageOrClass, const QString& packagePath) const
{
    // Without a library there is nothing to move within, and an element without a parent is the
    // root package, which has no place to be taken from.
    Library* library = _library();
    if (!library || packageOrClass->immutable() || !packageOrClass->parentPackage())
        return true;
    Package* target = library->getPackageWithPath(packagePath);
    // The root is exempt because it must remain a possible destination even when it is marked
    // immutable.
    if (target && target->immutable() && target != library->rootPackage())
        return true;
    // For a class, an unknown target does not lead to a refusal here. For a package it does, since
    // the walk below needs a target to start from.
    if (packageOrClass->isPackage()) {
        if (!target)
            return true;
        // Climbs from the target to the root in search of the moved package. Moving a into its
        // sub-package b starts at b, reaches a and refuses; without this, a would become its own
        // ancestor. A move of a into a itself is caught on the first step.
        for (Package* p = target; p; p = p->parentPackage())
            if (p == packageOrClass)
                return true;
    }
    return false;
}

void Classes::_moveWithHandler(PackageOrClass* packageOrClass, const QString& packagePath)
{
    if (auto* package = qobject_cast<Package*>(packageOrClass))
        handler()->movePackageToPackage(package, packagePath);
    else if (auto* systemClass = qobject_cast<Class*>(packageOrClass))
        handler()->moveClassToPackage(systemClass, packagePath);
}

void Classes::movePackageOrClassToPackage(PackageOrClass* packageOrClass, const QString& packagePath)
{
    Q_ASSERT(packageOrClass);
    // Dropping an element on the package that already holds it is not an error. It must be caught
    // before the name test, which would otherwise find the element itself and report a conflict.
    if (!packageOrClass || packagePath == packageOrClass->package())
        return;
    if (packageOrClass->hasRunningClassInstances()) {
        Q_EMIT canNotMovePackageOrClassBecauseRunning(packageOrClass);
        return;
    }
    // The refusals that the user is told about come before the structural one, which is only
    // logged. Swapping them would turn some visible messages into log lines.
    if (_isNameTakenIn(packageOrClass, packagePath)) {
        Q_EMIT canNotMovePackageOrClassBecauseExisting(packagePath, packageOrClass);
        return;
    }
    if (_isMoveUnsafe(packageOrClass, packagePath)) {
        qWarning() << Q_FUNC_INFO << "refused: cannot move" << packageOrClass->fullyQualifiedName() << "to"
                   << packagePath;
        return;
    }
    _moveWithHandler(packageOrClass, packagePath);
    // package() is read again after the move, so it gives the destination. Expanding comes before
    // selecting, so that the packages above the row are open by then.
    expandPackageAndParentPackages(packageOrClass->package());
    _selectCurrentPackageAndResetMultiSelection(packageOrClass);
}

void Classes::movePackageOrClassToPackageAndRenameNew(PackageOrClass* packageOrClass, const QString& packagePath)
{
    Q_ASSERT(packageOrClass);
    if (!packageOrClass)
        return;
    if (packageOrClass->hasRunningClassInstances()) {
        Q_EMIT canNotMovePackageOrClassBecauseRunning(packageOrClass);
        return;
    }
    // No name test here, as the renaming takes care of it. Staying in the same package is refused
    // with a warning, since it would rename the element without moving it.
    if (packagePath == packageOrClass->package() || _isMoveUnsafe(packageOrClass, packagePath)) {
        qWarning() << Q_FUNC_INFO << "refused: cannot move" << packageOrClass->fullyQualifiedName() << "to"
                   << packagePath;
        return;
    }
    // Renaming and moving are two edits for the handler; the macro makes them one step to undo.
    UndoRedo::instance()->beginMacro(QStringLiteral("Move and rename"));
    // The free name is searched for in the target, not in the package the element still sits in,
    // and it is set before the move so that the element arrives without a conflict.
    if (auto* package = qobject_cast<Package*>(packageOrClass))
        handler()->updatePackageName(package, _generateValidPackageNameIn(packagePath, package->name()));
    else if (auto* systemClass = qobject_cast<Class*>(packageOrClass))
        handler()->updateClassName(systemClass, _generateValidClassNameIn(packagePath, systemClass->name()));
    _moveWithHandler(packageOrClass, packagePath);
    UndoRedo::instance()->endMacro();
    expandPackageAndParentPackages(packageOrClass->package());
    _selectCurrentPackageAndResetMultiSelection(packageOrClass);
}

void Classes::moveSelectedClassesListItem(const QString& packagePath)
{
    if (_selectedClassesListItems.isEmpty())
        return;
    const QSet<ClassesListItem*> top = _keepTopMostSelectedClassesListItem();
    QList<QPointer<PackageOrClass>> items;
    // Elements directly in the target are skipped here, before the name test, because each of them
    // would clash with itself there.
    for (ClassesListItem* row : top)
        if (PackageOrClass* item = row->packageOrClass(); item && item->package() != packagePath)
            items.append(item);
    // Every check before the first move: a refused selection moves nothing.
    QSet<QString> packageNames, classNames;
    // Nothing is modified in this loop, so returning from the middle of it leaves the document and
    // the undo history untouched.
    for (PackageOrClass* item : std::as_const(items)) {
        if (item->hasRunningClassInstances()) {
            Q_EMIT canNotMovePackageOrClassBecauseRunning(item);
            return;
        }
        // Catches conflicts inside the selection too. Two classes named Foo from different
        // packages: the first adds Foo to classNames, the second finds it there and stops the
        // move, even if the target holds no Foo. A package named Foo goes into the other set and
        // does not clash with them.
        QSet<QString>& names = item->isPackage() ? packageNames : classNames;
        if (_isNameTakenIn(item, packagePath) || names.contains(item->name())) {
            // Counts the top-most rows, not the elements left to move. With two rows selected, one
            // of them already in the target, a conflict is still reported with the group signal.
            if (top.size() == 1)
                Q_EMIT canNotMovePackageOrClassBecauseExisting(packagePath, item);
            else
                Q_EMIT canNotMovePackagesOrClassesBecauseExisting(item);
            return;
        }
        names.insert(item->name());
        if (_isMoveUnsafe(item, packagePath)) {
            qWarning() << Q_FUNC_INFO << "refused: cannot move" << item->fullyQualifiedName() << "to" << packagePath;
            return;
        }
    }
    // Reached with an empty list when the whole selection is already in the target. Stopping here
    // avoids an empty macro in the undo history.
    if (items.isEmpty())
        return;
    UndoRedo::instance()->beginMacro(QStringLiteral("Move selected packages and classes"));
    for (PackageOrClass* item : std::as_const(items)) {
        _moveWithHandler(item, packagePath);
        expandPackageAndParentPackages(item->package());
    }
    UndoRedo::instance()->endMacro();
    // Starts one past the last valid position, so the first row found always replaces it. With 10
    // rows and moved ones at 7, 3 and 5, the index goes from 10 to 7, then 3, and stays at 3.
    qsizetype index = _currentList.count();
    for (PackageOrClass* item : std::as_const(items)) {
        // The row is looked up again from the element instead of being taken from top, so nothing
        // here depends on a row surviving the move.
        ClassesListItem* row = item ? _rowOf.value(item) : nullptr;
        if (!row)
            continue;
        index = qMin(index, _indexOf(row));
        // Puts the moved elements back into the selection if their rows are no longer selected.
        // Flag, set and signal go together, and a row that is still selected is left alone to
        // avoid a needless signal.
        if (!row->isSelected()) {
            row->setisSelected(true);
            _selectedClassesListItems.insert(row);
            Q_EMIT nbClassesListItemDraggedChanged();
        }
    }
    Q_EMIT ensureCurrentListIndexVisibilityAndFocus(index);
}
