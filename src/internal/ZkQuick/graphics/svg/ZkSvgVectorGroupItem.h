#pragma once

#include <QQuickItem>
#include <QRectF>

#include "graphics/svg/ZkSvgVectorShapeItem.h"

// The content half of a group item: holds the items of a container's children in their own SVG
// coordinates, and tests hits against them.
class ZkSvgVectorGroupContentItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY
                   hitTestAreaMarginChanged)

public:
    explicit ZkSvgVectorGroupContentItem(QQuickItem* parent = nullptr);

    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value);
    double hitTestAreaMargin() const { return _hitTestAreaMargin; }
    void sethitTestAreaMargin(double value);

    QRectF contentBoundingBox() const { return _contentBoundingBox; }
    double maxStrokeWidth() const { return _maxStrokeWidth; }
    // Records the largest stroke width below and the children's rectangle.
    void _completeInit(double maxStrokeWidth);
    void _onUseAdvancedContainsChanged();
    void _onHitTestAreaMarginChanged();

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void useAdvancedContainsChanged();
    void hitTestAreaMarginChanged();

public Q_SLOTS:
    void _onAntialiasingChanged();

private:
    friend class ZkSvgVectorGroupItem;
    bool _useAdvancedContains = false;
    double _hitTestAreaMargin = 0;
    double _maxStrokeWidth = 0;
    QRectF _contentBoundingBox;
};

// A named container of a vector SVG (or the top of a vector item's content): the item the parent
// places and transforms, sitting on its children's rectangle, with a content item that keeps the
// children in the file's coordinates. Every item given the group as parent item is moved into the
// content item; the group stays its QObject parent (and owner).
class ZkSvgVectorGroupItem : public QQuickItem, public ZkSvgVectorInterface
{
    Q_OBJECT
    Q_INTERFACES(ZkSvgVectorInterface)
    Q_PROPERTY(ZkSvgVectorGroupContentItem* contentItem READ contentItem NOTIFY contentItemChanged)
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY
                   hitTestAreaMarginChanged)

public:
    explicit ZkSvgVectorGroupItem(QQuickItem* parent = nullptr);

    ZkSvgVectorGroupContentItem* contentItem() const { return _contentItem; }
    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value) override;
    double hitTestAreaMargin() const { return _hitTestAreaMargin; }
    void sethitTestAreaMargin(double value) override;

    QRectF contentBoundingBox() const;
    // Completes the content item, then sizes the group (and with `fit`, places it on the
    // children's rectangle, the content shifted back so the children keep their coordinates).
    void _completeInit(double maxStrokeWidth, bool fit);

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void contentItemChanged();
    void useAdvancedContainsChanged();
    void hitTestAreaMarginChanged();

public Q_SLOTS:
    void _onAntialiasingChanged();
    void _oncontentItemDestroyed(QObject* item);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    ZkSvgVectorGroupContentItem* _contentItem = nullptr;
    bool _useAdvancedContains = false;
    double _hitTestAreaMargin = 0;
};
