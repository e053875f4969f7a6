/*
 * Gives QML a painted SVG item and a transform built from an SVG matrix. The item's fields fall
 * into requested state (file, cache, element id, flags, colours) and state derived from it
 * (matched name, bounds, transforms, mask). Setters change the first group and private helpers
 * recompute the second, which is why bounds and transforms are read-only properties. The transform
 * class holds its matrix twice, as six numbers and as a QTransform, and its setters update both.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTransform>
#include <QUrl>
#include <memory>

class QSvgRenderer;
class ZkSvgFileCache;

// A painted item showing one element of an SVG file, or the whole file, drawn by Qt's SVG
// renderer: from a shared ZkSvgFileCache when one is set and loaded, otherwise from the file it
// loads itself (svgFile: "qrc:" resources, file URLs and plain paths). It publishes where the
// element lies in the file and which transform places it, can recolour or tint what it draws,
// and offers a hit test that follows the drawn shape (an alpha mask kept while clip or
// useAdvancedContains needs it).
class ZkSvgItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl svgFile READ svgFile WRITE setsvgFile NOTIFY svgFileChanged)
    Q_PROPERTY(ZkSvgFileCache* svgFileCache READ svgFileCache WRITE setsvgFileCache NOTIFY svgFileCacheChanged)
    Q_PROPERTY(QString svgElementId READ svgElementId WRITE setsvgElementId NOTIFY svgElementIdChanged)
    Q_PROPERTY(bool svgElementIdExists READ svgElementIdExists NOTIFY svgElementIdExistsChanged)
    Q_PROPERTY(bool displayWholeSvgFile READ displayWholeSvgFile WRITE setdisplayWholeSvgFile NOTIFY
                   displayWholeSvgFileChanged)
    Q_PROPERTY(bool opaque READ opaque WRITE setopaque NOTIFY opaqueChanged)
    Q_PROPERTY(double svgX READ svgX NOTIFY svgXChanged)
    Q_PROPERTY(double svgY READ svgY NOTIFY svgYChanged)
    Q_PROPERTY(double svgWidth READ svgWidth NOTIFY svgWidthChanged)
    Q_PROPERTY(double svgHeight READ svgHeight NOTIFY svgHeightChanged)
    Q_PROPERTY(QTransform svgTransformForElement READ svgTransformForElement NOTIFY svgTransformForElementChanged)
    Q_PROPERTY(QTransform qmlTransformForElement READ qmlTransformForElement NOTIFY qmlTransformForElementChanged)
    Q_PROPERTY(double containsOpacityThreshold READ containsOpacityThreshold WRITE setcontainsOpacityThreshold NOTIFY
                   containsOpacityThresholdChanged)
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(bool useReplacementColor READ useReplacementColor WRITE setuseReplacementColor NOTIFY
                   useReplacementColorChanged)
    Q_PROPERTY(QColor replacementColor READ replacementColor WRITE setreplacementColor NOTIFY replacementColorChanged)
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setoverlayColor NOTIFY overlayColorChanged)

public:
    explicit ZkSvgItem(QQuickItem* parent = nullptr);
    ~ZkSvgItem() override;

    QUrl svgFile() const { return _svgFile; }
    // Loads at once, in the calling thread, even while a cache is in use, so the item's own file
    // can take over when the cache is set to null.
    void setsvgFile(const QUrl& url);
    ZkSvgFileCache* svgFileCache() const { return _svgFileCache; }
    // Null is accepted and switches back to the item's own file. The caller keeps ownership.
    void setsvgFileCache(ZkSvgFileCache* cache);
    // Reads back the name found in the file, which can differ from the one set: asking for "icon"
    // may return "icon_1_". With no match it returns the requested text.
    QString svgElementId() const { return _foundElementId; }
    void setsvgElementId(const QString& id);
    // Speaks only of a single element; it is false in whole-file mode, even when the file is
    // drawn.
    bool svgElementIdExists() const { return _svgElementIdExists; }
    bool displayWholeSvgFile() const { return _displayWholeSvgFile; }
    void setdisplayWholeSvgFile(bool value);
    bool opaque() const { return _opaque; }
    void setopaque(bool value);
    // Position and size of the element before its own transform, in the file's coordinates; in
    // whole-file mode they describe the view box.
    double svgX() const { return _svgX; }
    double svgY() const { return _svgY; }
    double svgWidth() const { return _svgWidth; }
    double svgHeight() const { return _svgHeight; }
    QTransform svgTransformForElement() const { return _svgTransformForElement; }
    // The same transform re-expressed around the item's own origin, for use on an item placed at
    // svgX, svgY.
    QTransform qmlTransformForElement() const { return _qmlTransformForElement; }
    // A fraction of full opacity; contains() limits it to 0 to 1 when it is used, not when it is
    // set.
    double containsOpacityThreshold() const { return _containsOpacityThreshold; }
    void setcontainsOpacityThreshold(double value);
    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value);
    bool useReplacementColor() const { return _useReplacementColor; }
    void setuseReplacementColor(bool value);
    QColor replacementColor() const { return _replacementColor; }
    void setreplacementColor(const QColor& color);
    QColor overlayColor() const { return _overlayColor; }
    void setoverlayColor(const QColor& color);

    // Narrows the rectangular test to the drawn shape while clip or useAdvancedContains is on.
    bool contains(const QPointF& point) const override;
    // Stretches the element or view box to the item's width and height, so the proportions are the
    // caller's concern.
    void paint(QPainter* painter) override;

    // The alpha image of what is drawn (null while no hit test needs it).
    QImage maskImage() const { return _mask; }

Q_SIGNALS:
    void svgFileChanged();
    void svgFileCacheChanged();
    void svgElementIdChanged();
    void svgElementIdExistsChanged();
    void displayWholeSvgFileChanged();
    void opaqueChanged();
    void svgXChanged();
    void svgYChanged();
    void svgWidthChanged();
    void svgHeightChanged();
    void svgTransformForElementChanged();
    void qmlTransformForElementChanged();
    void containsOpacityThresholdChanged();
    void useAdvancedContainsChanged();
    void useReplacementColorChanged();
    void replacementColorChanged();
    void overlayColorChanged();

protected:
    // Follows size changes, since the mask has the item's size.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;

protected Q_SLOTS:
    // The argument goes unused: the slot is connected to the current cache only, so that is the
    // one being destroyed.
    void _onSVGFileCacheDestroyed(QObject* svgFileCache);
    void _onSVGFileCacheChanged();
    void _mayNeedToUpdateMask();

private:
    // `fromCache`, when given, is set on every path, false for a null result included.
    QSvgRenderer* _activeRenderer(bool* fromCache = nullptr) const;
    void _prepareUpdate();
    // Builds the mask or clears it, depending on the current state; calling it more often than
    // needed costs time but does no harm.
    void _updateMask();

    QUrl _svgFile;
    // Not owned; cleared by the cache's destroyed() signal.
    ZkSvgFileCache* _svgFileCache = nullptr;
    // The name given to the renderer, while _requestedElementId keeps the text to search for when
    // the source changes.
    QString _foundElementId;
    bool _svgElementIdExists = false;
    bool _displayWholeSvgFile = false;
    bool _opaque = false;
    double _svgX = 0;
    double _svgY = 0;
    double _svgWidth = 0;
    double _svgHeight = 0;
    QTransform _svgTransformForElement;
    QTransform _qmlTransformForElement;
    double _containsOpacityThreshold = 0;
    bool _useAdvancedContains = false;
    // While false, _replacementColor is kept but has no effect.
    bool _useReplacementColor = false;
    QColor _replacementColor = QColor(Qt::black);
    // Alpha 0 means no tint.
    QColor _overlayColor = QColor(Qt::transparent);
    std::unique_ptr<QSvgRenderer> _ownRenderer;
    // Separate from _ownRenderer because a renderer object also exists after a failed load.
    bool _ownFileLoaded = false;
    QString _requestedElementId;
    // Premultiplied image of the plain rendering, null whenever the hit test falls back to the
    // rectangle.
    QImage _mask;
    // Kept so that the destructor can cut these two connections by handle.
    QMetaObject::Connection _clipConnection;
    QMetaObject::Connection _advancedContainsConnection;
};

// One affine transform for an item's transform list, set as the six SVG matrix numbers a to f
// (x' = a x + c y + e, y' = b x + d y + f) or as a whole QTransform.
class ZkSvgTransform : public QQuickTransform
{
    Q_OBJECT
    Q_PROPERTY(double a READ a WRITE seta NOTIFY aChanged)
    Q_PROPERTY(double b READ b WRITE setb NOTIFY bChanged)
    Q_PROPERTY(double c READ c WRITE setc NOTIFY cChanged)
    Q_PROPERTY(double d READ d WRITE setd NOTIFY dChanged)
    Q_PROPERTY(double e READ e WRITE sete NOTIFY eChanged)
    Q_PROPERTY(double f READ f WRITE setf NOTIFY fChanged)
    Q_PROPERTY(QTransform transform READ transform WRITE settransform NOTIFY transformChanged)

public:
    explicit ZkSvgTransform(QObject* parent = nullptr);

    double a() const { return _a; }
    double b() const { return _b; }
    double c() const { return _c; }
    double d() const { return _d; }
    double e() const { return _e; }
    double f() const { return _f; }
    // The letter setters differ only in the member and signal they pass on; a value equal within
    // qFuzzyCompare changes nothing and emits nothing.
    void seta(double value) { _setLetter(_a, value, &ZkSvgTransform::aChanged); }
    void setb(double value) { _setLetter(_b, value, &ZkSvgTransform::bChanged); }
    void setc(double value) { _setLetter(_c, value, &ZkSvgTransform::cChanged); }
    void setd(double value) { _setLetter(_d, value, &ZkSvgTransform::dChanged); }
    void sete(double value) { _setLetter(_e, value, &ZkSvgTransform::eChanged); }
    void setf(double value) { _setLetter(_f, value, &ZkSvgTransform::fChanged); }
    QTransform transform() const { return _transform; }
    void settransform(const QTransform& transform);

    // Called by Qt Quick when it combines an item's transform list.
    void applyTo(QMatrix4x4* matrix) const override;

Q_SIGNALS:
    void aChanged();
    void bChanged();
    void cChanged();
    void dChanged();
    void eChanged();
    void fChanged();
    void transformChanged();

private:
    // Emits transformChanged before the letter's own signal, with both forms of the matrix already
    // updated.
    void _setLetter(double& stored, double value, void (ZkSvgTransform::*signal)());

    QTransform _transform;
    // Identity, matching the default QTransform above; the two must agree from the start.
    double _a = 1, _b = 0, _c = 0, _d = 1, _e = 0, _f = 0;
};
