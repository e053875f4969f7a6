/*
 * Holds the state of one row in the package and class list, and sorts such rows into tree order. A
 * row takes its depth and expandability from its element at construction, then forwards the
 * element's signals as its own. The sort model unwraps two rows to their elements and leaves the
 * decision to a static comparison.
 */
#include "classeslistitem.h"

#include <QQmlEngine>

#include "document/system/packageorelement.h"

ClassesListItem::ClassesListItem(bool isRootPackage, PackageOrClass* packageOrClass, QObject* parent)
    : QObject(parent)
    , _isRootPackage(isRootPackage)
    , _packageOrClass(packageOrClass)
    , _depth(depthOf(packageOrClass))
    , _isExpandable(packageOrClass && packageOrClass->isPackage())
{
    Q_ASSERT(packageOrClass);
    // Keeps the QML engine from garbage collecting a row that was handed to QML; its lifetime
    // stays with C++.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    if (packageOrClass) {
        connect(packageOrClass, &PackageOrElement::fullyQualifiedNameChanged, this,
                &ClassesListItem::packageOrClassPropertyChanged);
        connect(packageOrClass, &QObject::destroyed, this, &ClassesListItem::packageOrClassChanged);
    }
}

// Derives the depth from the separators in the qualified name. Two separators give 3, but 2 for a
// reserved element, which sits one level higher. Null and an empty name give 0.
qsizetype ClassesListItem::depthOf(const PackageOrClass* packageOrClass)
{
    if (!packageOrClass)
        return 0;
    const QString name = packageOrClass->fullyQualifiedName();
    if (name.isEmpty())
        return 0;
    const qsizetype separators = name.count(PackageOrElement::SUB_PACKAGE_SEPARATOR);
    return packageOrClass->isRuvideviPackageOrClass() ? separators : separators + 1;
}

PackageOrClass* ClassesListItem::packageOrClass() const
{
    return _packageOrClass.data();
}

void ClassesListItem::setisExpanded(bool value)
{
    // Without this test, setting the same value again would emit the signal and make bindings
    // re-evaluate for nothing.
    if (_isExpanded == value)
        return;
    _isExpanded = value;
    Q_EMIT isExpandedChanged();
}

void ClassesListItem::setisSelected(bool value)
{
    if (_isSelected == value)
        return;
    _isSelected = value;
    Q_EMIT isSelectedChanged();
}

void ClassesListItem::sethighlightForDrag(bool value)
{
    if (_highlightForDrag == value)
        return;
    _highlightForDrag = value;
    Q_EMIT highlightForDragChanged();
}

SortFilterAlphaPackageOrClass::SortFilterAlphaPackageOrClass(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

// Keeps every row; this model changes the order and hides nothing.
bool SortFilterAlphaPackageOrClass::filterAccepts(QObject*, int) const
{
    return true;
}

bool SortFilterAlphaPackageOrClass::isLessThan(QObject* left, int leftSourceRow, QObject* right,
                                               int rightSourceRow) const
{
    auto* leftRow = qobject_cast<ClassesListItem*>(left);
    auto* rightRow = qobject_cast<ClassesListItem*>(right);
    // Objects that are not list rows keep their source order.
    if (!leftRow || !rightRow)
        return leftSourceRow < rightSourceRow;
    return isLessThan(leftRow->packageOrClass(), leftSourceRow, rightRow->packageOrClass(), rightSourceRow);
}

namespace {

// The parent path's parts (empty parts kept), then the element's own name for a package.
QStringList sortParts(const PackageOrClass* element)
{
    const QString path = element->package();
    // Splitting an empty path would yield one empty part, so a top-level element would look one
    // level deeper than it is.
    QStringList parts = path.isEmpty() ? QStringList() : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR);
    if (element->isPackage())
        parts.append(element->name());
    return parts;
}

} // namespace

// Reserved elements come first, then packages before classes within one package, by name without
// regard to case. Elsewhere the first differing path part decides.
bool SortFilterAlphaPackageOrClass::isLessThan(const PackageOrClass* left, int leftSourceRow,
                                               const PackageOrClass* right, int rightSourceRow)
{
    if (!left || !right)
        return leftSourceRow < rightSourceRow;
    const bool leftReserved = left->isRuvideviPackageOrClass();
    if (leftReserved != right->isRuvideviPackageOrClass())
        return leftReserved;
    if (left->package() == right->package()) {
        if (left->isPackage() == right->isPackage())
            return left->name().compare(right->name(), Qt::CaseInsensitive) < 0;
        return left->isPackage();
    }
    const QStringList leftParts = sortParts(left);
    const QStringList rightParts = sortParts(right);
    const qsizetype shared = qMin(leftParts.size(), rightParts.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const int order = leftParts.at(i).compare(rightParts.at(i), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
    }
    if (left->isPackage() && right->isPackage())
        return leftParts.size() < rightParts.size();
    // When one path begins with the other, the deeper class goes first: a class in A.B (2 parts)
    // precedes one in A (1 part), so a package's subpackages are listed before its own classes.
    // Two packages sort the opposite way, parent before child.
    if (!left->isPackage() && !right->isPackage())
        return leftParts.size() > rightParts.size();
    // A package precedes the classes below it: package A and a class in A both have the parts [A],
    // and the package wins.
    return left->isPackage();
}
