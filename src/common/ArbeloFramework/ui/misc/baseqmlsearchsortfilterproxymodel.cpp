/*
 * Lets items through unread while no search rule exists, and otherwise matches the text the
 * derived proxy gives.
 */
#include "ui/misc/baseqmlsearchsortfilterproxymodel.h"

#include <QJSEngine>

BaseQmlSearchSortFilterProxyModel::BaseQmlSearchSortFilterProxyModel(QObject* parent)
    : BaseSearchSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    setsplitInTokens(false);
}

bool BaseQmlSearchSortFilterProxyModel::filterAccepts(QObject* item, int) const
{
    return !hasSearchPattern() || _matchSearchPattern(_getString(item), true);
}

void BaseQmlSearchSortFilterProxyModel::reset()
{
    // Nothing to clear, but conditions of a derived proxy are evaluated again.
    if (hasSearchPattern())
        setsearchPattern(QString());
    else
        invalidateFilter();
}
