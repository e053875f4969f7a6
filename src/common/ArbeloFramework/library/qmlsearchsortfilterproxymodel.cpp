#include "library/qmlsearchsortfilterproxymodel.h"

#include "document/system/script.h"

QmlSearchSortFilterProxyModel::QmlSearchSortFilterProxyModel(QObject* parent)
    : BaseQmlSearchSortFilterProxyModel(parent)
{
}

bool QmlSearchSortFilterProxyModel::isLessThan(QObject* left, int, QObject* right, int) const
{
    return QString::compare(_getString(left), _getString(right), Qt::CaseInsensitive) < 0;
}

QmlSortFilterPackageOrScriptByFullyQualifiedName::QmlSortFilterPackageOrScriptByFullyQualifiedName(QObject* parent)
    : QmlSearchSortFilterProxyModel(parent)
{
}

QString QmlSortFilterPackageOrScriptByFullyQualifiedName::_getString(QObject* item) const
{
    auto* node = qobject_cast<PackageOrScriptOrReport*>(item);
    return node ? node->fullyQualifiedName() : QString();
}
