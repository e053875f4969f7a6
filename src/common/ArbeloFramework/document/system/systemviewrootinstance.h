#pragma once

#include "document/system/systemviewbasegroupinstance.h"

// The invisible top group of a system view: its content space is the view's system space (every
// mapping is the identity), it is never moved or resized, and it answers how far the drawing
// extends, how deep groups nest and how far the user may zoom in.
class SystemViewRootInstance : public SystemViewBaseGroupInstance
{
    Q_OBJECT

public:
    SystemViewRootInstance();
    ~SystemViewRootInstance() override;

    bool isRoot() const override { return true; }

    using SystemViewBaseGroupInstance::mapFromParentContentToSystem;
    using SystemViewBaseGroupInstance::mapFromSystem;
    using SystemViewBaseGroupInstance::mapFromSystemToParentContent;
    using SystemViewBaseGroupInstance::mapToSystem;

    Q_INVOKABLE QPointF mapToSystem(double x, double y) const override { return {x, y}; }
    QRectF mapToSystem(const QRectF& rect) const override { return rect; }
    Q_INVOKABLE QPointF mapFromSystem(double x, double y) const override { return {x, y}; }
    QRectF mapFromSystem(const QRectF& rect) const override { return rect; }
    QPointF mapFromParentContentToSystem(double x, double y) const override { return {x, y}; }
    QRectF mapFromParentContentToSystem(const QRectF& rect) const override { return rect; }
    Q_INVOKABLE QPointF mapFromSystemToParentContent(double x, double y) const override { return {x, y}; }
    QRectF mapFromSystemToParentContent(const QRectF& rect) const override { return rect; }
    QPointF mapFromContentToParentContent(const QPointF& point) const override { return point; }
    QRectF mapFromContentToParentContent(const QRectF& rect) const override { return rect; }
    QPointF mapFromParentContentToContent(const QPointF& point) const override { return point; }
    QRectF mapFromParentContentToContent(const QRectF& rect) const override { return rect; }

    // Paints the whole drawing with the top-left corner of its extent (margin 10) at the origin.
    void renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const override;

    // Deletes every child instance.
    void clear();
    // The extent of the direct children ((0, 0, 0, 0) for an empty view).
    QRectF instancesBoundingBox() const;
    // The extent of the children grown by a margin (a negative margin counts as 0).
    QRectF instancesAndLinksBoundingBox(double margin) const;
    // The extent of the curves of the back or front links (undefined, NaN, when none counts).
    QRectF _computeLinksBoundingBox(bool back) const;
    // The number of non-empty nesting levels.
    qsizetype maximumDepth() const;
    // 1 / the smallest effective content scale of nested content (1 for an empty view).
    double maximumZoomLevel() const;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
    void _subscribeToInstance(SystemViewBaseInstance*) override {}
    void _unsubscribeToInstance(SystemViewBaseInstance*) override {}
};
