#pragma once

#include <QMetaObject>
#include <QQmlParserStatus>
#include <QRectF>

#include "base/ZkSortFilterProxyModel.h"

class SystemViewBaseGroupInstance;

// The instances of one group that intersect the visible part of its content. The visible part is
// handed in the parent's content coordinates (`parentVisibleArea`) and published in the group's
// own content coordinates, exact (`localRawVisibleArea`, for the children's items) and expanded
// to a coarse grid (`localRoundedVisibleArea`, which the filter uses), so that small pans do not
// run the filter again.
class QmlSortFilterInstancesInsideViewport : public ZkSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea WRITE setparentVisibleArea NOTIFY
                   parentVisibleAreaChanged)
    Q_PROPERTY(SystemViewBaseGroupInstance* localInstance READ localInstance WRITE setlocalInstance NOTIFY
                   localInstanceChanged)
    Q_PROPERTY(QRectF localRawVisibleArea READ localRawVisibleArea NOTIFY localRawVisibleAreaChanged)
    Q_PROPERTY(QRectF localRoundedVisibleArea READ localRoundedVisibleArea NOTIFY localRoundedVisibleAreaChanged)

public:
    explicit QmlSortFilterInstancesInsideViewport(QObject* parent = nullptr);

    QRectF parentVisibleArea() const { return _parentVisibleArea; }
    void setparentVisibleArea(const QRectF& area);
    SystemViewBaseGroupInstance* localInstance() const { return _localInstance; }
    void setlocalInstance(SystemViewBaseGroupInstance* instance);
    QRectF localRawVisibleArea() const { return _localRawVisibleArea; }
    QRectF localRoundedVisibleArea() const { return _localRoundedVisibleArea; }

    // The area grown to whole steps of at least 5 % of its size (a power of 2 or of 10, at least
    // 1) on each axis; the null rectangle for an empty area.
    static QRectF roundedArea(const QRectF& area);

Q_SIGNALS:
    void parentVisibleAreaChanged();
    void localInstanceChanged();
    void localRawVisibleAreaChanged();
    void localRoundedVisibleAreaChanged();

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;

private Q_SLOTS:
    void _onLocalInstanceDestroyed();
    // The parent's visible area mapped into the group's content again.
    void _updateLocalVisibleArea();
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onparentVisibleAreaDestroyed(QObject*) {}
    void _onlocalInstanceDestroyed(QObject*) { _onLocalInstanceDestroyed(); }
    void _onlocalRawVisibleAreaDestroyed(QObject*) {}
    void _onlocalRoundedVisibleAreaDestroyed(QObject*) {}

private:

    QRectF _parentVisibleArea;
    SystemViewBaseGroupInstance* _localInstance = nullptr;
    QList<QMetaObject::Connection> _instanceConnections;
    QRectF _localRawVisibleArea;
    QRectF _localRoundedVisibleArea;
};

// The links of one group with an end inside the visible part of its content.
class QmlSortFilterLinksInsideViewport : public ZkSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QRectF localVisibleArea READ localVisibleArea WRITE setlocalVisibleArea NOTIFY localVisibleAreaChanged)
    Q_PROPERTY(SystemViewBaseGroupInstance* localInstance READ localInstance WRITE setlocalInstance NOTIFY
                   localInstanceChanged)

public:
    explicit QmlSortFilterLinksInsideViewport(QObject* parent = nullptr);

    QRectF localVisibleArea() const { return _localVisibleArea; }
    void setlocalVisibleArea(const QRectF& area);
    SystemViewBaseGroupInstance* localInstance() const { return _localInstance; }
    void setlocalInstance(SystemViewBaseGroupInstance* instance);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void localVisibleAreaChanged();
    void localInstanceChanged();

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;

private Q_SLOTS:
    void _onLocalInstanceDestroyed();
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onlocalVisibleAreaDestroyed(QObject*) {}
    void _onlocalInstanceDestroyed(QObject*) { _onLocalInstanceDestroyed(); }

private:
    void _update();
    bool _endPasses(class SystemViewBaseLink* link, bool sourceEnd) const;

    QRectF _localVisibleArea;
    SystemViewBaseGroupInstance* _localInstance = nullptr;
    QList<QMetaObject::Connection> _instanceConnections;
    bool _isComplete = false;
    bool _validArea = false;
    bool _leftBorderVisible = false;
    bool _rightBorderVisible = false;
};
