/*
 * Holds a parsed SVG document as plain data. Element models form a tree through QObject
 * parenthood, while gradients are separate objects with a list of stops. The item type fixed at
 * construction tells containers, references, images, text and shapes apart; shapes add a second
 * type and a common interface for path text, centre and bounds. Since setters emit nothing, a
 * consumer has to read values again to see a change. Path and polyline models keep derived
 * geometry in mutable members that const getters fill on demand.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QUrl>

#include "enums/ZkAbstractQmlEnumClass.h"
#include "properties/ZkPropertyHelpers.h"

// The model tree that the toolkit's SVG parser builds: one small QObject per SVG element it
// understands. Values are plain getters and setters (a setter stores only a value that differs
// and never emits anything). Children of a container are its QObject children, in creation order.

// Enum wrappers naming the kinds of models; used by the parser and the vector items only.
#define ZK_SVG_MODEL_ENUM_CLASS_BODY(ClassName)                                                    \
public:                                                                                            \
    explicit ClassName(QObject* parent = nullptr)                                                  \
        : ZkAbstractQmlEnumClass(parent)                                                           \
    {                                                                                              \
    }                                                                                              \
    int getEnumeratorIndex() override { return staticMetaObject.indexOfEnumerator("Value"); }     \
    QMetaEnum getEnumerator(int index) override { return staticMetaObject.enumerator(index); }     \
    Q_INVOKABLE static QList<ClassName::Value> allValues() { return zkQmlEnumAllValues<ClassName>(); } \
                                                                                                   \
private:

// Kinds of element models. The enum has to keep the name Value, because getEnumeratorIndex in the
// body macro looks it up by that string in the meta-object, where Q_ENUM registers it.
class ZkSimpleSvgItemType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    enum Value { Unknown = 0, SvgRoot = 1, SvgDefs = 2, SvgSymbol = 3, SvgGroup = 4, SvgUse = 5, SvgImage = 6, SvgText = 7, SvgShape = 8 };
    Q_ENUM(Value)
    ZK_SVG_MODEL_ENUM_CLASS_BODY(ZkSimpleSvgItemType)
};

// Kinds of shapes. A polygon has no entry of its own: it is an SvgPolyline whose closed value is
// true.
class ZkSimpleSvgShapeType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    enum Value { Unknown = 0, SvgRectangle = 1, SvgCircle = 2, SvgEllipse = 3, SvgLine = 4, SvgPath = 5, SvgPolyline = 6 };
    Q_ENUM(Value)
    ZK_SVG_MODEL_ENUM_CLASS_BODY(ZkSimpleSvgShapeType)
};

// Kinds of gradients. Each of the two gradient subclasses passes its own value to the base;
// neither uses Unknown.
class ZkSimpleSvgGradientType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    enum Value { Unknown = 0, SvgLinearGradient = 1, SvgRadialGradient = 2 };
    Q_ENUM(Value)
    ZK_SVG_MODEL_ENUM_CLASS_BODY(ZkSimpleSvgGradientType)
};

// A value of a model: getter N(), setter setN() storing only a different value (doubles by
// fuzzy comparison).
#define ZK_SVG_MODEL_VALUE(T, N, INIT)                                                             \
public:                                                                                            \
    T N() const { return _##N; }                                                                   \
    void set##N(ZkBestTypeDef<T> value)                                                            \
    {                                                                                              \
        if (!zkPropertyEquals(_##N, value))                                                        \
            _##N = value;                                                                          \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    T _##N = INIT;

// Base of every element model: the ids and the presentation values the vector items use.
class ZkSimpleSvgItemModel : public QObject
{
    Q_OBJECT

public:
    // An empty id is allowed and leaves svgId empty as well. The type has no setter, so it must be
    // right from the start.
    ZkSimpleSvgItemModel(const QString& id, ZkSimpleSvgItemType::Value itemType, QObject* parent = nullptr);

    // The id in plain SVG form (Illustrator's duplicate suffix dropped, its escapes decoded).
    QString svgId() const { return _svgId; }
    // The id as written in the file.
    QString id() const { return _id; }
    ZkSimpleSvgItemType::Value itemType() const { return _itemType; }

    bool isRoot() const { return _itemType == ZkSimpleSvgItemType::SvgRoot; }
    // Null when the QObject parent is missing or is not an item model, which ends a walk up the
    // tree.
    ZkSimpleSvgItemModel* parentItemModel() const;

    // Copies the presentation values (not the ids, the type or the dash array) of other.
    virtual void configureWith(ZkSimpleSvgItemModel* other);

    // These four values do not use the macro because their setters limit the range: opacities to
    // 0..1, the stroke width to zero or more. They store without comparing first.
    double opacity() const { return _opacity; }
    void setopacity(double value);
    double fillOpacity() const { return _fillOpacity; }
    void setfillOpacity(double value);
    double strokeOpacity() const { return _strokeOpacity; }
    void setstrokeOpacity(double value);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double value);

    // The initialisers of transform and visible take effect as written. The others are replaced in
    // the constructor by the defaults of ZkSvgUtils, so a default has to be changed there and not
    // here.
    ZK_SVG_MODEL_VALUE(QTransform, transform, QTransform())
    ZK_SVG_MODEL_VALUE(bool, visible, true)
    ZK_SVG_MODEL_VALUE(QColor, fill, QColor(Qt::black))
    ZK_SVG_MODEL_VALUE(Qt::FillRule, fillRule, Qt::WindingFill)
    ZK_SVG_MODEL_VALUE(QColor, stroke, QColor(Qt::transparent))
    ZK_SVG_MODEL_VALUE(Qt::PenCapStyle, strokeLineCap, Qt::FlatCap)
    ZK_SVG_MODEL_VALUE(Qt::PenJoinStyle, strokeLineJoin, Qt::SvgMiterJoin)
    ZK_SVG_MODEL_VALUE(double, strokeMiterLimit, 4.0)
    ZK_SVG_MODEL_VALUE(QString, strokeDashArray, QString())
    ZK_SVG_MODEL_VALUE(double, strokeDashOffset, 0.0)

private:
    QString _svgId;
    QString _id;
    ZkSimpleSvgItemType::Value _itemType;
    // Like the macro values, these four get their real defaults from ZkSvgUtils in the constructor
    // body.
    double _opacity = 1.0;
    double _fillOpacity = 1.0;
    double _strokeOpacity = 1.0;
    double _strokeWidth = 1.0;
};

// Container whose elements are its QObject children. Root, defs and symbol derive from it, so a
// qobject_cast to this class matches them too; itemType tells them apart.
class ZkSimpleSvgGroupModel : public ZkSimpleSvgItemModel
{
    Q_OBJECT
public:
    explicit ZkSimpleSvgGroupModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgGroupModel(id, ZkSimpleSvgItemType::SvgGroup, parent)
    {
    }

protected:
    // Lets a derived container pass its own item type; the public constructor delegates here with
    // SvgGroup.
    ZkSimpleSvgGroupModel(const QString& id, ZkSimpleSvgItemType::Value type, QObject* parent)
        : ZkSimpleSvgItemModel(id, type, parent)
    {
    }
};

// The svg element. Its view box also keeps the width and height attributes (Part of the parser).
class ZkSimpleSvgRootModel : public ZkSimpleSvgGroupModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(QRectF, viewBox, QRectF())
public:
    // The root is created with an empty id, so a lookup by id or svgId cannot identify it;
    // isRoot() does.
    explicit ZkSimpleSvgRootModel(QObject* parent = nullptr)
        : ZkSimpleSvgGroupModel(QString(), ZkSimpleSvgItemType::SvgRoot, parent)
    {
    }
};

// The defs element. It has an empty id, and only its item type and class set it apart from a plain
// group.
class ZkSimpleSvgDefsModel : public ZkSimpleSvgGroupModel
{
    Q_OBJECT
public:
    explicit ZkSimpleSvgDefsModel(QObject* parent = nullptr)
        : ZkSimpleSvgGroupModel(QString(), ZkSimpleSvgItemType::SvgDefs, parent)
    {
    }
};

// A symbol element: a group with an id and a view box of its own. The view box is a null rectangle
// until one is set.
class ZkSimpleSvgSymbolModel : public ZkSimpleSvgGroupModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(QRectF, viewBox, QRectF())
public:
    explicit ZkSimpleSvgSymbolModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgGroupModel(id, ZkSimpleSvgItemType::SvgSymbol, parent)
    {
    }
};

// A use element; targetItemModel is the element its href names, resolved after the parse.
class ZkSimpleSvgUseModel : public ZkSimpleSvgItemModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(QString, href, QString())
    ZK_SVG_MODEL_VALUE(double, x, 0.0)
    ZK_SVG_MODEL_VALUE(double, y, 0.0)
    ZK_SVG_MODEL_VALUE(double, width, 0.0)
    ZK_SVG_MODEL_VALUE(double, height, 0.0)
    ZK_SVG_MODEL_VALUE(ZkSimpleSvgItemModel*, targetItemModel, nullptr)
public:
    // targetItemModel is null until it is set, so readers have to check it. It is a plain pointer:
    // this model neither owns the target nor learns of its deletion.
    explicit ZkSimpleSvgUseModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgItemModel(id, ZkSimpleSvgItemType::SvgUse, parent)
    {
    }
};

// An image placed by its top-left corner and size. It is not a shape, so it has no shape type and
// no path text.
class ZkSimpleSvgImageModel : public ZkSimpleSvgItemModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(QUrl, source, QUrl())
    ZK_SVG_MODEL_VALUE(double, x, 0.0)
    ZK_SVG_MODEL_VALUE(double, y, 0.0)
    ZK_SVG_MODEL_VALUE(double, width, 0.0)
    ZK_SVG_MODEL_VALUE(double, height, 0.0)
public:
    explicit ZkSimpleSvgImageModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgItemModel(id, ZkSimpleSvgItemType::SvgImage, parent)
    {
    }
    QPointF center() const { return QPointF(_x + _width / 2.0, _y + _height / 2.0); }
    // The stroke width is not added, unlike in the bounds of the shapes.
    QRectF bounds() const { return QRectF(_x, _y, _width, _height); }
};

// A text or tspan element; its colour is the fill.
class ZkSimpleSvgTextModel : public ZkSimpleSvgItemModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, x, 0.0)
    ZK_SVG_MODEL_VALUE(double, y, 0.0)
    ZK_SVG_MODEL_VALUE(QString, text, QString())
    ZK_SVG_MODEL_VALUE(QFont, font, QFont())
public:
    // The font starts as the parser's default font, which replaces the QFont() of the initialiser.
    explicit ZkSimpleSvgTextModel(const QString& id, QObject* parent = nullptr);
    void configureWith(ZkSimpleSvgItemModel* other) override;
    // Appends the piece unchanged, so that spaces where pieces meet survive. Call simplified()
    // only after the last piece: "Hello " and "world" give "Hello world", whereas simplifying in
    // between would give "Helloworld".
    void addText(QStringView text) { _text += text; }
    // Changes the stored text in place: both ends are trimmed and each inner run of whitespace
    // becomes one space. A second call changes nothing further.
    void simplified() { _text = _text.simplified(); }
};

// Base of the six shapes.
class ZkSimpleSvgShapeModel : public ZkSimpleSvgItemModel
{
    Q_OBJECT
public:
    // All shapes share the item type SvgShape, so shapeType() is what tells a caller which
    // subclass it has.
    ZkSimpleSvgShapeModel(const QString& id, ZkSimpleSvgShapeType::Value shapeType, QObject* parent = nullptr)
        : ZkSimpleSvgItemModel(id, ZkSimpleSvgItemType::SvgShape, parent)
        , _shapeType(shapeType)
    {
    }
    ZkSimpleSvgShapeType::Value shapeType() const { return _shapeType; }

    // Path text, centre and bounds are in the element's own coordinates. None of them applies
    // transform(); a caller that needs positions in the parent has to map them itself.
    virtual QString toSVGPath() const = 0;
    virtual QPointF center() const = 0;
    // Bounding rectangle including the stroke.
    virtual QRectF bounds() const = 0;

private:
    ZkSimpleSvgShapeType::Value _shapeType;
};

// Rectangle given by its top-left corner and size. The radii affect only the path text; centre and
// bounds ignore them.
class ZkSimpleSvgRectangleModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, x, 0.0)
    ZK_SVG_MODEL_VALUE(double, y, 0.0)
    ZK_SVG_MODEL_VALUE(double, width, 0.0)
    ZK_SVG_MODEL_VALUE(double, height, 0.0)
    ZK_SVG_MODEL_VALUE(double, radiusX, 0.0)
    ZK_SVG_MODEL_VALUE(double, radiusY, 0.0)
public:
    explicit ZkSimpleSvgRectangleModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgRectangle, parent)
    {
    }
    QString toSVGPath() const override;
    QPointF center() const override;
    QRectF bounds() const override;
};

// Circle given by centre and radius. The radius is stored with its sign, and bounds uses its
// absolute value.
class ZkSimpleSvgCircleModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, centerX, 0.0)
    ZK_SVG_MODEL_VALUE(double, centerY, 0.0)
    ZK_SVG_MODEL_VALUE(double, radius, 0.0)
public:
    explicit ZkSimpleSvgCircleModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgCircle, parent)
    {
    }
    QString toSVGPath() const override;
    QPointF center() const override { return QPointF(_centerX, _centerY); }
    QRectF bounds() const override;
};

// Ellipse with independent radii. Radii of 3 and 2 with a stroke width of 2 give bounds of 8 by 6
// around the centre.
class ZkSimpleSvgEllipseModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, centerX, 0.0)
    ZK_SVG_MODEL_VALUE(double, centerY, 0.0)
    ZK_SVG_MODEL_VALUE(double, radiusX, 0.0)
    ZK_SVG_MODEL_VALUE(double, radiusY, 0.0)
public:
    explicit ZkSimpleSvgEllipseModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgEllipse, parent)
    {
    }
    QString toSVGPath() const override;
    QPointF center() const override { return QPointF(_centerX, _centerY); }
    QRectF bounds() const override;
};

// Segment between two points in any order. Bounds and centre are the same when the ends are
// swapped; the path text keeps the direction from the first point to the second.
class ZkSimpleSvgLineModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, x1, 0.0)
    ZK_SVG_MODEL_VALUE(double, y1, 0.0)
    ZK_SVG_MODEL_VALUE(double, x2, 0.0)
    ZK_SVG_MODEL_VALUE(double, y2, 0.0)
public:
    explicit ZkSimpleSvgLineModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgLine, parent)
    {
    }
    QString toSVGPath() const override;
    QPointF center() const override { return QPointF((_x1 + _x2) / 2.0, (_y1 + _y2) / 2.0); }
    QRectF bounds() const override;
};

// SVG path data with a cache of its ends, centre, box and sub-path ends, filled on first use.
class ZkSimpleSvgPathModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
public:
    explicit ZkSimpleSvgPathModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgPath, parent)
    {
    }
    QString path() const { return _path; }
    // Has to remain the only place that changes _path, as it also resets both caches. It resets
    // them even if the same text is set again.
    void setpath(const QString& path);

    // Returns the stored text without parsing it, so this call never fills the cache.
    QString toSVGPath() const override { return _path; }
    QPointF center() const override;
    QRectF bounds() const override;
    QPointF firstPoint() const;
    QPointF lastPoint() const;
    // Built on first use under a flag of its own, so asking for the box or the end points does not
    // pay for this list.
    QList<QPair<QPointF, QPointF>> subPathsExtremities() const;
    // Parses the text on every call; a caller that needs the result repeatedly should keep it.
    QPainterPath toQPainterPath() const;

private:
    // Const so that the const getters can call it. It writes mutable members, so even a plain read
    // may modify the model.
    void _computeCache() const;

    QString _path;
    mutable QPointF _firstPoint;
    mutable QPointF _lastPoint;
    mutable QPointF _center;
    mutable QRectF _boundingRect;
    mutable QList<QPair<QPointF, QPointF>> _subPathsExtremities;
    // True while the end points, centre and box belong to the current _path.
    mutable bool _cacheComputed = false;
    mutable bool _subPathsExtremitiesComputed = false;
};

// An SVG points list (polyline, or polygon when closed) with a cache filled on first use.
class ZkSimpleSvgPolylineModel : public ZkSimpleSvgShapeModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(bool, closed, false)
public:
    explicit ZkSimpleSvgPolylineModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgShapeModel(id, ZkSimpleSvgShapeType::SvgPolyline, parent)
    {
    }
    QString points() const { return _points; }
    // Clears the cache. The setter of closed does not need to, because nothing cached depends on
    // that value.
    void setpoints(const QString& points);

    QString toSVGPath() const override;
    QPointF center() const override;
    QRectF bounds() const override;
    QPointF firstPoint() const;
    QPointF lastPoint() const;
    // Parsed from the points on every call, apart from the cache and without regard to closed.
    QPolygonF toQPolygonF() const;

private:
    void _computeCache() const;

    QString _points;
    // Path text without the closing Z, even when closed is true; toSVGPath adds it.
    mutable QString _pathText;
    mutable QPointF _firstPoint;
    mutable QPointF _lastPoint;
    mutable QPointF _center;
    // Box of the bare points. bounds() adds the stroke, so a new stroke width leaves the cache
    // valid.
    mutable QRectF _boundingRect;
    mutable bool _cacheComputed = false;
};

// One colour stop, fixed after construction. It checks nothing itself;
// ZkSimpleSvgGradientModel::addStop limits offset and opacity before creating it.
class ZkSimpleSvgGradientStopModel : public QObject
{
    Q_OBJECT
public:
    ZkSimpleSvgGradientStopModel(double offset, const QColor& color, double opacity, QObject* parent = nullptr)
        : QObject(parent)
        , _offset(offset)
        , _color(color)
        , _opacity(opacity)
    {
    }
    double offset() const { return _offset; }
    QColor color() const { return _color; }
    double opacity() const { return _opacity; }
    // The colour with the stop's opacity applied to its alpha.
    QColor colorWithOpacity() const;

private:
    double _offset;
    QColor _color;
    double _opacity;
};

// A gradient of the file being parsed; it owns its stops.
class ZkSimpleSvgGradientModel : public QObject
{
    Q_OBJECT
public:
    ZkSimpleSvgGradientModel(const QString& id, ZkSimpleSvgGradientType::Value gradientType, QObject* parent = nullptr)
        : QObject(parent)
        , _id(id)
        , _gradientType(gradientType)
    {
    }
    ~ZkSimpleSvgGradientModel() override;

    QString id() const { return _id; }
    ZkSimpleSvgGradientType::Value gradientType() const { return _gradientType; }
    // The list is a copy, but the pointers in it still belong to the gradient and become invalid
    // when it is destroyed.
    QList<ZkSimpleSvgGradientStopModel*> stops() const { return _stops; }
    qsizetype numberOfStops() const { return _stops.size(); }
    // Stops keep the order of the calls; they are not sorted by offset, and equal offsets are both
    // kept.
    void addStop(double offset, const QColor& color, double opacity);
    // Null for a negative index or one past the end. The returned stop remains owned by the
    // gradient.
    ZkSimpleSvgGradientStopModel* stopAt(qint64 index) const;

private:
    QString _id;
    ZkSimpleSvgGradientType::Value _gradientType;
    QList<ZkSimpleSvgGradientStopModel*> _stops;
};

// Gradient along a vector. The defaults run from (0, 0) to (1, 0), which is left to right across
// the painted box when the values are read as fractions of it, as SVG does by default.
class ZkSimpleSvgLinearGradientModel : public ZkSimpleSvgGradientModel
{
    Q_OBJECT
    ZK_SVG_MODEL_VALUE(double, x1, 0.0)
    ZK_SVG_MODEL_VALUE(double, y1, 0.0)
    ZK_SVG_MODEL_VALUE(double, x2, 1.0)
    ZK_SVG_MODEL_VALUE(double, y2, 0.0)
public:
    explicit ZkSimpleSvgLinearGradientModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgGradientModel(id, ZkSimpleSvgGradientType::SvgLinearGradient, parent)
    {
    }
};

// Adds only its type to the base: an id and the stops are all that this model carries.
class ZkSimpleSvgRadialGradientModel : public ZkSimpleSvgGradientModel
{
    Q_OBJECT
public:
    explicit ZkSimpleSvgRadialGradientModel(const QString& id, QObject* parent = nullptr)
        : ZkSimpleSvgGradientModel(id, ZkSimpleSvgGradientType::SvgRadialGradient, parent)
    {
    }
};
