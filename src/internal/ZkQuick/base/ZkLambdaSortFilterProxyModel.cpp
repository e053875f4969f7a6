/*
 * Routes the proxy's filter and sort hooks to stored callables and falls back to the base class
 * while one is empty; each setter stores before it invalidates, so rows evaluated from then on
 * meet the new callable.
 */
#include "base/ZkLambdaSortFilterProxyModel.h"

ZkLambdaSortFilterProxyModel::ZkLambdaSortFilterProxyModel(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

ZkLambdaSortFilterProxyModel::~ZkLambdaSortFilterProxyModel()
{
    _filterAcceptsFunction = nullptr;
    _isLessThanFunction = nullptr;
}

void ZkLambdaSortFilterProxyModel::setfilterAcceptsFunction(const FilterFunction& function)
{
    _filterAcceptsFunction = function;
    invalidateFilter();
}

void ZkLambdaSortFilterProxyModel::setisLessThanFunction(const LessThanFunction& function)
{
    _isLessThanFunction = function;
    // Not just invalidateFilter(): a new comparison has to put the rows in order again, not only
    // show or hide them.
    invalidate();
}

bool ZkLambdaSortFilterProxyModel::filterAccepts(QObject* item, int sourceRow) const
{
    return _filterAcceptsFunction ? _filterAcceptsFunction(item, sourceRow)
                                  : ZkSortFilterProxyModel::filterAccepts(item, sourceRow);
}

bool ZkLambdaSortFilterProxyModel::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    return _isLessThanFunction ? _isLessThanFunction(item1, sourceRow1, item2, sourceRow2)
                               : ZkSortFilterProxyModel::isLessThan(item1, sourceRow1, item2, sourceRow2);
}
