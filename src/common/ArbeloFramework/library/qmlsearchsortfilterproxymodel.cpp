/*
 * Supplies the text by which library lists are searched and sorted. The base proxy handles the
 * model, and the subclasses differ mainly in _getString, which the shared isLessThan calls for
 * both items. QmlSortFilter takes that text from a property chosen at run time, so it also
 * overrides filtering and ordering for the time when none is chosen.
 */
#include "library/qmlsearchsortfilterproxymodel.h"

#include "document/system/packageorelement.h"
#include "document/system/script.h"

QmlSearchSortFilterProxyModel::QmlSearchSortFilterProxyModel(QObject* parent)
    : BaseQmlSearchSortFilterProxyModel(parent)
{
}

bool QmlSearchSortFilterProxyModel::isLessThan(QObject* left, int, QObject* right, int) const
{
    // Texts that differ only in case compare as equal, so neither comes before the other.
    return QString::compare(_getString(left), _getString(right), Qt::CaseInsensitive) < 0;
}

QmlSortFilterPackageOrScriptByFullyQualifiedName::QmlSortFilterPackageOrScriptByFullyQualifiedName(QObject* parent)
    : QmlSearchSortFilterProxyModel(parent)
{
}

QString QmlSortFilterPackageOrScriptByFullyQualifiedName::_getString(QObject* item) const
{
    // The cast gives null for an item of another type, whose empty text then sorts first in
    // ascending order.
    auto* node = qobject_cast<PackageOrScriptOrReport*>(item);
    return node ? node->fullyQualifiedName() : QString();
}

QmlSortFilter::QmlSortFilter(QObject* parent)
    : QmlSearchSortFilterProxyModel(parent)
{
}

void QmlSortFilter::setproperty(const QString& name)
{
    // Trimming comes before the comparison, so " name " after "name" neither sorts again nor emits
    // a signal.
    const QString trimmed = name.trimmed();
    if (trimmed == _property)
        return;
    // Stored before invalidate(), because filtering and sorting again read _property.
    _property = trimmed;
    invalidate();
    emit propertyChanged();
}

bool QmlSortFilter::filterAccepts(QObject* item, int sourceRow) const
{
    return !_property.isEmpty() && QmlSearchSortFilterProxyModel::filterAccepts(item, sourceRow);
}

bool QmlSortFilter::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    // Comparing source rows gives a strict order even though all texts are empty here.
    if (_property.isEmpty())
        return leftRow < rightRow;
    return QmlSearchSortFilterProxyModel::isLessThan(left, leftRow, right, rightRow);
}

QString QmlSortFilter::_getString(QObject* item) const
{
    if (item == nullptr || _property.isEmpty())
        return QString();
    // An unknown property name yields an invalid QVariant, which becomes an empty string.
    return item->property(_property.toUtf8().constData()).toString();
}

QmlSortFilterPackageOrClassByFullyQualifiedName::QmlSortFilterPackageOrClassByFullyQualifiedName(QObject* parent)
    : QmlSearchSortFilterProxyModel(parent)
{
}

QString QmlSortFilterPackageOrClassByFullyQualifiedName::_getString(QObject* item) const
{
    auto* node = qobject_cast<PackageOrClass*>(item);
    return node ? node->fullyQualifiedName() : QString();
}
