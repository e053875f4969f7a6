/*
 * Draws one SVG element or a whole SVG file into a Qt Quick item and answers hit tests against the
 * drawn shape. Setters that change the source or the element run _prepareUpdate, which resolves
 * the element, publishes its bounds and transforms and ends by rebuilding the alpha mask in
 * _updateMask. Painting and mask building both take their renderer from _activeRenderer and the
 * element name from _foundElementId, so _prepareUpdate has to run before either can follow a
 * changed source. The hit test only reads the finished mask. A separate transform class keeps six
 * matrix numbers and a QTransform in step.
 */
#include "ZkSvgItem.h"

#include <QMatrix4x4>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>
#include <cmath>

#include "ZkQuickGeneral.h"
#include "graphics/svg/ZkSvgFileCache.h"
#include "graphics/svg/ZkSvgRendererLookup.h"
#include "graphics/svg/ZkSvgUtils.h"

ZkSvgItem::ZkSvgItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setFlag(QQuickItem::ItemHasContents, true);
    setAntialiasing(true);
    _clipConnection = connect(this, &QQuickItem::clipChanged, this, &ZkSvgItem::_mayNeedToUpdateMask);
    _advancedContainsConnection =
        connect(this, &ZkSvgItem::useAdvancedContainsChanged, this, &ZkSvgItem::_mayNeedToUpdateMask);
}

// Connections are cut first so that no signal reaches a slot of an item already being torn down.
// The cache is disconnected but not deleted, because the item does not own it.
ZkSvgItem::~ZkSvgItem()
{
    disconnect(_clipConnection);
    disconnect(_advancedContainsConnection);
    if (_svgFileCache) {
        disconnect(_svgFileCache, nullptr, this, nullptr);
        _svgFileCache = nullptr;
    }
}

// The cache wins whenever it has a renderer and reports its file as loaded; otherwise the item's
// own renderer is used, but only after a successful load. The result is borrowed, may be null and
// can go stale when the source changes, so callers fetch it again for each use.
QSvgRenderer* ZkSvgItem::_activeRenderer(bool* fromCache) const
{
    if (fromCache)
        *fromCache = false;
    if (_svgFileCache && _svgFileCache->svgRenderer() && _svgFileCache->svgFileLoaded()) {
        if (fromCache)
            *fromCache = true;
        return _svgFileCache->svgRenderer();
    }
    if (_ownFileLoaded)
        return _ownRenderer.get();
    return nullptr;
}

void ZkSvgItem::setsvgFile(const QUrl& url)
{
    if (url == _svgFile)
        return;
    _svgFile = url;
    _ownRenderer.reset();
    _ownFileLoaded = false;
    if (url.isValid()) {
        _ownRenderer = std::make_unique<QSvgRenderer>();
        // Resources, local files (file: URLs included) and plain paths.
        const QString path = zkSvgUrlToPath(url);
        // Checked before load() so that an oversized file is not parsed. _ownFileLoaded then stays
        // false and _activeRenderer ignores the empty renderer.
        const QString tooLarge = ZkSvgUtils::checkFileSize(path);
        if (tooLarge.isEmpty())
            _ownFileLoaded = _ownRenderer->load(path);
        else
            qCWarning(ZkQuickGeneral) << "ZkSvgItem warning: can not read" << url.toString() << "-" << tooLarge;
    }
    _prepareUpdate();
    update();
    Q_EMIT svgFileChanged();
}

void ZkSvgItem::setsvgFileCache(ZkSvgFileCache* cache)
{
    if (cache == _svgFileCache)
        return;
    // Without this the previous cache could still trigger updates here, and its destruction would
    // clear the pointer to the new one.
    if (_svgFileCache)
        disconnect(_svgFileCache, nullptr, this, nullptr);
    _svgFileCache = cache;
    if (_svgFileCache) {
        // The item holds a plain pointer, so destroyed() is what clears it before it can dangle.
        connect(_svgFileCache, &QObject::destroyed, this, &ZkSvgItem::_onSVGFileCacheDestroyed);
        connect(_svgFileCache, &ZkSvgFileCache::svgFileChanged, this, &ZkSvgItem::_onSVGFileCacheChanged);
    }
    _prepareUpdate();
    update();
    Q_EMIT svgFileCacheChanged();
}

void ZkSvgItem::setsvgElementId(const QString& id)
{
    // Compared with the text as requested, not with svgElementId(), which returns the matched name
    // and may differ from it.
    if (id == _requestedElementId)
        return;
    _requestedElementId = id;
    _prepareUpdate();
    update();
    Q_EMIT svgElementIdChanged();
}

void ZkSvgItem::setdisplayWholeSvgFile(bool value)
{
    if (value == _displayWholeSvgFile)
        return;
    _displayWholeSvgFile = value;
    _prepareUpdate();
    update();
    Q_EMIT displayWholeSvgFileChanged();
}

void ZkSvgItem::setopaque(bool value)
{
    if (value == _opaque)
        return;
    _opaque = value;
    // Has to precede _updateMask, which reads opaquePainting() and drops the mask when it is true.
    setOpaquePainting(value);
    _updateMask();
    update();
    Q_EMIT opaqueChanged();
}

void ZkSvgItem::setcontainsOpacityThreshold(double value)
{
    if (qFuzzyCompare(value, _containsOpacityThreshold))
        return;
    _containsOpacityThreshold = value;
    // The mask stores raw alpha and contains() applies the threshold at each test, so nothing is
    // rebuilt here.
    Q_EMIT containsOpacityThresholdChanged();
}

void ZkSvgItem::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    // The constructor connected this signal to _mayNeedToUpdateMask, so emitting it also builds or
    // drops the mask.
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgItem::setuseReplacementColor(bool value)
{
    if (value == _useReplacementColor)
        return;
    _useReplacementColor = value;
    // Recolouring happens in paint() alone and the mask keeps the plain rendering, so a repaint is
    // enough here and in the colour setters.
    update();
    Q_EMIT useReplacementColorChanged();
}

void ZkSvgItem::setreplacementColor(const QColor& color)
{
    if (color == _replacementColor)
        return;
    _replacementColor = color;
    update();
    Q_EMIT replacementColorChanged();
}

void ZkSvgItem::setoverlayColor(const QColor& color)
{
    if (color == _overlayColor)
        return;
    _overlayColor = color;
    update();
    Q_EMIT overlayColorChanged();
}

void ZkSvgItem::_onSVGFileCacheDestroyed(QObject*)
{
    _svgFileCache = nullptr;
    Q_EMIT svgFileCacheChanged();
}

void ZkSvgItem::_onSVGFileCacheChanged()
{
    _prepareUpdate();
    update();
}

void ZkSvgItem::_mayNeedToUpdateMask()
{
    _updateMask();
}

// Recomputes what is derived from the source and the element id. Without a renderer or a match the
// bounds stay empty and both transforms stay identity. In whole-file mode the bounds are the view
// box and svgElementIdExists becomes false.
void ZkSvgItem::_prepareUpdate()
{
    QRectF bounds;
    QTransform svgTransform;
    QTransform qmlTransform;
    bool found = false;
    bool fromCache = false;
    QSvgRenderer* renderer = _activeRenderer(&fromCache);

    if (!renderer) {
        _foundElementId = _requestedElementId;
    } else if (_displayWholeSvgFile) {
        bounds = renderer->viewBoxF();
    } else {
        const QString id = _requestedElementId.simplified();
        if (!id.isEmpty()) {
            const QString name = zkFindSvgRendererElement(renderer, id, true);
            if (!name.isEmpty()) {
                _foundElementId = name;
                found = true;
                bounds = renderer->boundsOnElement(name);
                svgTransform = renderer->transformForElement(name);
                qmlTransform = svgTransform;
                // QTransform products apply the left factor first: item coordinates are moved to
                // the element's place in the file, transformed there and moved back. With bounds
                // at (10, 20) and a scale of 2, item point (0, 0) becomes (10, 20), then (20, 40),
                // then (10, 20); an item positioned at (10, 20) thus shows it at (20, 40).
                if (std::abs(bounds.x()) > 1e-12 || std::abs(bounds.y()) > 1e-12) {
                    qmlTransform = QTransform::fromTranslate(bounds.x(), bounds.y()) * svgTransform
                                   * QTransform::fromTranslate(-bounds.x(), -bounds.y());
                }
            } else {
                _foundElementId = _requestedElementId;
                qCWarning(ZkQuickGeneral) << "ZkSvgItem warning: element" << _requestedElementId << "does not exist in SVG"
                                          << (fromCache ? _svgFileCache->svgFile() : _svgFile).toString();
            }
        }
    }

    setImplicitWidth(bounds.width());
    setImplicitHeight(bounds.height());
    // Each value is stored and signalled on its own, so a handler of svgXChanged can still read
    // the previous svgY or svgWidth.
    auto store = [this](double& stored, double value, void (ZkSvgItem::*signal)()) {
        if (!qFuzzyCompare(stored, value)) {
            stored = value;
            Q_EMIT(this->*signal)();
        }
    };
    store(_svgX, bounds.x(), &ZkSvgItem::svgXChanged);
    store(_svgY, bounds.y(), &ZkSvgItem::svgYChanged);
    store(_svgWidth, bounds.width(), &ZkSvgItem::svgWidthChanged);
    store(_svgHeight, bounds.height(), &ZkSvgItem::svgHeightChanged);
    if (_svgTransformForElement != svgTransform) {
        _svgTransformForElement = svgTransform;
        Q_EMIT svgTransformForElementChanged();
    }
    if (_qmlTransformForElement != qmlTransform) {
        _qmlTransformForElement = qmlTransform;
        Q_EMIT qmlTransformForElementChanged();
    }
    if (_svgElementIdExists != found) {
        _svgElementIdExists = found;
        Q_EMIT svgElementIdExistsChanged();
    }
    // Must stay last: setting the implicit size can resize the item and reach _updateMask through
    // geometryChange while _svgElementIdExists still has its old value.
    _updateMask();
}

void ZkSvgItem::paint(QPainter* painter)
{
    const double w = width();
    const double h = height();
    QSvgRenderer* renderer = _activeRenderer();
    if (!painter || std::abs(w) <= 1e-12 || std::abs(h) <= 1e-12 || !renderer)
        return;
    // SourceIn with a fully transparent colour would erase the drawing, so rendering it is
    // pointless.
    if (_useReplacementColor && _replacementColor.alpha() == 0)
        return;
    const QRectF target(0, 0, w, h);
    if (_displayWholeSvgFile) {
        renderer->render(painter, target);
    } else {
        // _foundElementId may hold a requested id that matched nothing, hence the second check.
        if (_foundElementId.isEmpty() || !renderer->elementExists(_foundElementId))
            return;
        renderer->render(painter, _foundElementId, target);
    }
    if (_useReplacementColor) {
        // SourceIn keeps the alpha already drawn and replaces its colour: a pixel of alpha 128
        // filled with a colour of alpha 128 ends near 64.
        painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter->fillRect(target, _replacementColor);
    }
    if (_overlayColor.alpha() != 0) {
        // SourceAtop tints without changing the drawn alpha, and it comes second so that it also
        // tints the replacement colour.
        painter->setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter->fillRect(target, _overlayColor);
    }
}

void ZkSvgItem::_updateMask()
{
    const double w = width();
    const double h = height();
    QSvgRenderer* renderer = _activeRenderer();
    // The mask costs a full extra rendering, so it exists only while a hit test can use it.
    // Waiting for component completion avoids one rendering per property set during QML creation.
    const bool wanted = isComponentComplete() && (clip() || _useAdvancedContains) && !opaquePainting()
                        && (_svgElementIdExists || _displayWholeSvgFile) && std::abs(w) > 1e-12
                        && std::abs(h) > 1e-12 && renderer;
    if (!wanted) {
        if (!_mask.isNull())
            _mask = QImage();
        return;
    }
    const bool element = !_displayWholeSvgFile;
    if (element && (_foundElementId.isEmpty() || !renderer->elementExists(_foundElementId))) {
        _mask = QImage();
        return;
    }
    // One pixel per item unit, and at least one pixel, so a width of 0.3 still gives a valid
    // image.
    QImage mask(std::max(1, qRound(w)), std::max(1, qRound(h)), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing());
        if (element)
            renderer->render(&painter, _foundElementId, QRectF(0, 0, w, h));
        else
            renderer->render(&painter, QRectF(0, 0, w, h));
    }
    mask.setDevicePixelRatio(1);
    _mask = mask;
}

void ZkSvgItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The mask is in item coordinates, so a plain move leaves it valid.
    if (newGeometry.size() != oldGeometry.size())
        _updateMask();
}

void ZkSvgItem::componentComplete()
{
    // The base call marks the component complete, which _updateMask requires.
    QQuickPaintedItem::componentComplete();
    _updateMask();
}

bool ZkSvgItem::contains(const QPointF& point) const
{
    if (!QQuickItem::contains(point))
        return false;
    if (!clip() && !_useAdvancedContains)
        return true;
    // With no mask to consult, the rectangle test already passed is the answer.
    if (_mask.isNull() || opaquePainting())
        return true;
    const int x = qRound(point.x());
    const int y = qRound(point.y());
    if (x < 0 || y < 0 || x >= _mask.width() || y >= _mask.height())
        return false;
    const QColor fill = fillColor();
    if (!fill.isValid())
        return true;
    // The shape's alpha is laid over the fill colour's alpha and must exceed the threshold. With
    // 100 over 51 the sum is 100 + 155 * 51 / 255 = 131, which passes a threshold of 0.5 (127). At
    // threshold 0 a fully transparent spot is still a miss.
    const int threshold = qBound(0, int(_containsOpacityThreshold * 255), 255);
    const int a = qAlpha(_mask.pixel(x, y));
    const int fa = fill.alpha();
    return a + ((255 - a) * fa) / 255 > threshold;
}

ZkSvgTransform::ZkSvgTransform(QObject* parent)
    : QQuickTransform(parent)
{
}

// `stored` refers to one of the six members, so it must be written before the QTransform is
// rebuilt from them. The rebuild also resets the projective column to 0, 0, 1.
void ZkSvgTransform::_setLetter(double& stored, double value, void (ZkSvgTransform::*signal)())
{
    if (qFuzzyCompare(stored, value))
        return;
    stored = value;
    _transform = QTransform(_a, _b, _c, _d, _e, _f);
    Q_EMIT transformChanged();
    update();
    Q_EMIT(this->*signal)();
}

void ZkSvgTransform::settransform(const QTransform& t)
{
    const QTransform& o = _transform;
    if (qFuzzyCompare(o.m11(), t.m11()) && qFuzzyCompare(o.m12(), t.m12()) && qFuzzyCompare(o.m13(), t.m13())
        && qFuzzyCompare(o.m21(), t.m21()) && qFuzzyCompare(o.m22(), t.m22()) && qFuzzyCompare(o.m23(), t.m23())
        && qFuzzyCompare(o.m31(), t.m31()) && qFuzzyCompare(o.m32(), t.m32()) && qFuzzyCompare(o.m33(), t.m33()))
        return;
    // QTransform keeps the y-from-x factor in m12 and the x-from-y factor in m21, which gives b
    // and c their sources. The six letter signals are sent even for numbers that did not change.
    _transform = t;
    _a = t.m11();
    _b = t.m12();
    _c = t.m21();
    _d = t.m22();
    _e = t.dx();
    _f = t.dy();
    Q_EMIT aChanged();
    Q_EMIT bChanged();
    Q_EMIT cChanged();
    Q_EMIT dChanged();
    Q_EMIT eChanged();
    Q_EMIT fChanged();
    update();
    Q_EMIT transformChanged();
}

void ZkSvgTransform::applyTo(QMatrix4x4* matrix) const
{
    // Multiplying on the right makes this transform act on a point before those already in the
    // matrix.
    if (matrix)
        *matrix = *matrix * QMatrix4x4(_transform);
}
