#pragma once

#include "document/system/systemviewbaseinstance.h"

// An instance without children (tools derive from it). Its content is drawn at a content scale
// of its own, kept within bounds and never below 0.01. With cornerResizingPreservesAspectRatio, a
// corner drag keeps the leaf's proportions and scales the content with the size; every other drag
// sets the asked rectangle. Fitting to content does nothing.
class SystemViewBaseLeafInstance : public SystemViewBaseInstance
{
    Q_OBJECT

public:
    explicit SystemViewBaseLeafInstance(const QString& uuid, QObject* parent = nullptr);

    double contentScale() const override { return _contentScale; }
    void setcontentScale(double scale);
    double minimumContentScale() const { return _minimumContentScale; }
    void setminimumContentScale(double value);
    double maximumContentScale() const { return _maximumContentScale; }
    void setmaximumContentScale(double value);
    bool cornerResizingPreservesAspectRatio() const override { return _cornerResizingPreservesAspectRatio; }
    void setcornerResizingPreservesAspectRatio(bool value);

    bool _checkContentSccale();
    double _getValidContentScale(double scale) const;
    // As the base's, but the ratio must be positive and only a NaN size or a null height is kept.
    static QSizeF _fixSizeToPreserveAspectRatio(double width, double height, double aspectRatio, bool enlarge);
    bool _restoreSystemViewData(const QRectF& rect, double z, double contentScale) override;

Q_SIGNALS:
    void minimumContentScaleChanged();
    void maximumContentScaleChanged();

protected:
    void _startResize(QQuickItem::TransformOrigin origin) override;
    void _resize(QQuickItem::TransformOrigin origin, double x, double y, double width, double height) override;
    void _finishResize(QQuickItem::TransformOrigin origin) override;
    bool _fitToContent() override { return false; }

private:
    bool _keepsRatioAt(QQuickItem::TransformOrigin origin) const;
    double _clampedContentScale(double scale) const;

    double _minimumContentScale = 1;
    double _maximumContentScale;
    bool _cornerResizingPreservesAspectRatio = false;
    double _contentScale = 1;
    double _contentScaleAtResizeStart = 0;
    QSizeF _sizeAtResizeStart{-1, -1};
    QSizeF _savedMinimumSize{-1, -1};
    QSizeF _savedMaximumSize{-1, -1};
    bool _preservesAspectRatio = false;
    double _aspectRatioAtResizeStart = 0;
};
