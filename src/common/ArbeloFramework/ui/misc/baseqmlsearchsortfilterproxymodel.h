#pragma once

#include "global/basesearchsortfilterproxymodel.h"

// Base of the search proxies that QML creates: splitInTokens starts false, the JavaScript engine
// owns the object, and an item passes when there is no search rule or when the text that the
// derived proxy gives for it (_getString) matches the rules, accents ignored.
class BaseQmlSearchSortFilterProxyModel : public BaseSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit BaseQmlSearchSortFilterProxyModel(QObject* parent = nullptr);

    bool filterAccepts(QObject* item, int row) const override;

    // Clears the search pattern, or only filters again when there is no rule.
    Q_INVOKABLE void reset();

protected:
    virtual QString _getString(QObject* item) const = 0;
};
