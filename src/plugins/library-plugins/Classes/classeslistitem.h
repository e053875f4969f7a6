// One row of the classes list, and the order in which the rows are shown.
#pragma once

#include <QObject>
#include <QPointer>

#include "base/ZkSortFilterProxyModel.h"
#include "document/system/packageorelement.h"

class PackageOrClass;
Q_MOC_INCLUDE("document/system/packageorelement.h")

// A package or class shown in the classes list: its indentation, and whether it is expanded,
// selected or highlighted as a drop target. The controller owns the rows; a row never owns its
// element, and its element becomes null when that object goes away.
class ClassesListItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRootPackage READ isRootPackage NOTIFY isRootPackageChanged)
    Q_PROPERTY(PackageOrClass* packageOrClass READ packageOrClass NOTIFY packageOrClassChanged)
    Q_PROPERTY(qsizetype depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(bool isExpandable READ isExpandable NOTIFY isExpandableChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool highlightForDrag READ highlightForDrag NOTIFY highlightForDragChanged)

public:
    ClassesListItem(bool isRootPackage, PackageOrClass* packageOrClass, QObject* parent = nullptr);

    // 0 for the root package; else the number of "::" in the fully qualified name, plus 1 for the
    // user's elements (the reserved platform package sits beside the root, at depth 0).
    static qsizetype depthOf(const PackageOrClass* packageOrClass);

    bool isRootPackage() const { return _isRootPackage; }
    PackageOrClass* packageOrClass() const;
    qsizetype depth() const { return _depth; }
    bool isExpandable() const { return _isExpandable; }
    bool isExpanded() const { return _isExpanded; }
    void setisExpanded(bool value);
    bool isSelected() const { return _isSelected; }
    void setisSelected(bool value);
    bool highlightForDrag() const { return _highlightForDrag; }
    void sethighlightForDrag(bool value);

Q_SIGNALS:
    void isRootPackageChanged();
    void packageOrClassChanged();
    void depthChanged();
    void isExpandableChanged();
    void isExpandedChanged();
    void isSelectedChanged();
    void highlightForDragChanged();
    // The element's fully qualified name changed (its own rename or move, or one above it).
    void packageOrClassPropertyChanged();

private:
    const bool _isRootPackage;
    QPointer<PackageOrClass> _packageOrClass;
    const qsizetype _depth;
    const bool _isExpandable;
    bool _isExpanded = false;
    bool _isSelected = false;
    bool _highlightForDrag = false;
};

// Tree order of the rows: the reserved platform elements first, then each package followed by
// its content, sub-packages before classes, names compared without letter case. Filters nothing.
class SortFilterAlphaPackageOrClass : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterAlphaPackageOrClass(QObject* parent = nullptr);

    // The row order alone, for rows whose elements are given (tests and the proxy share it).
    static bool isLessThan(const PackageOrClass* left, int leftSourceRow, const PackageOrClass* right,
                           int rightSourceRow);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftSourceRow, QObject* right, int rightSourceRow) const override;
};
