#pragma once

#include "ui/misc/baseqmlsearchsortfilterproxymodel.h"

// A QML search proxy that searches and sorts its items by one text each (_getString), sorting
// without regard to letter case.
class QmlSearchSortFilterProxyModel : public BaseQmlSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSearchSortFilterProxyModel(QObject* parent = nullptr);

    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};

// Script packages, scripts and reports searched and sorted by their full paths ("a::b::name");
// any other item has an empty text.
class QmlSortFilterPackageOrScriptByFullyQualifiedName : public QmlSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterPackageOrScriptByFullyQualifiedName(QObject* parent = nullptr);

protected:
    QString _getString(QObject* item) const override;
};
