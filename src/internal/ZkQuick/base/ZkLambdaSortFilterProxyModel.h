#pragma once

#include <functional>

#include "base/ZkSortFilterProxyModel.h"

// Sort/filter proxy whose two hooks are callables set at run time. An empty callable restores the
// default behaviour of its hook (every row shown, source order).
class ZkLambdaSortFilterProxyModel : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    using FilterFunction = std::function<bool(QObject* item, int sourceRow)>;
    using LessThanFunction = std::function<bool(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2)>;

    explicit ZkLambdaSortFilterProxyModel(QObject* parent = nullptr);
    ~ZkLambdaSortFilterProxyModel() override;

    void setfilterAcceptsFunction(const FilterFunction& function);
    void setisLessThanFunction(const LessThanFunction& function);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;

private:
    FilterFunction _filterAcceptsFunction;
    LessThanFunction _isLessThanFunction;
};
