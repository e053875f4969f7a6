#include "ui/misc/baseqmlsearchsortfilterproxymodel.h"

#include <QJSEngine>

BaseQmlSearchSortFilterProxyModel::BaseQmlSearchSortFilterProxyModel(QObject* parent)
    : BaseSearchSortFilterProxyModel(parent)
{
    setsplitInTokens(false);
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

bool BaseQmlSearchSortFilterProxyModel::filterAccepts(QObject* item, int) const
{
    return !hasSearchPattern() || _matchSearchPattern(_getString(item), true);
}

void BaseQmlSearchSortFilterProxyModel::reset()
{
    if (hasSearchPattern())
        setsearchPattern(QString());
    else
        invalidate();
}
