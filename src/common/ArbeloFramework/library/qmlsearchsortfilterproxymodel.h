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
// any other item has an empty text. QML sees it through its base's meta-object.
class QmlSortFilterPackageOrScriptByFullyQualifiedName : public QmlSearchSortFilterProxyModel
{
public:
    explicit QmlSortFilterPackageOrScriptByFullyQualifiedName(QObject* parent = nullptr);

protected:
    QString _getString(QObject* item) const override;
};

// Items searched and sorted by the value of one of their properties (declared or dynamic), named
// by `property`; while no property is named, no item passes and the source order is kept.
class QmlSortFilter : public QmlSearchSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString property READ property WRITE setproperty NOTIFY propertyChanged)

public:
    explicit QmlSortFilter(QObject* parent = nullptr);

    QString property() const { return _property; }
    void setproperty(const QString& name);

    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;

Q_SIGNALS:
    void propertyChanged();

protected:
    QString _getString(QObject* item) const override;

private:
    QString _property;
};

// Library packages and classes searched and sorted by their full paths ("a::b::name"); any other
// item has an empty text.
class QmlSortFilterPackageOrClassByFullyQualifiedName : public QmlSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterPackageOrClassByFullyQualifiedName(QObject* parent = nullptr);

protected:
    QString _getString(QObject* item) const override;
};
