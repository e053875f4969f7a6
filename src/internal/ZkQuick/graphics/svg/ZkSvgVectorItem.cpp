/*
 * Turns one element of an SVG file, or the whole file, into a tree of Qt Quick items. The cache
 * parses the file and signals when it has changed; the item then discards its tree and builds a
 * new one, as it also does when the cache, the element id or the whole-file switch changes. The
 * build walks the models recursively, carrying opacity, transform and visibility down through
 * containers that get no item of their own. Counters and the set of models in progress, reset for
 * each build, bound that recursion. Items are registered by id on the way, which is what
 * getSvgElement() searches afterwards.
 */
#include "ZkSvgVectorItem.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <climits>
#include <cmath>

#include "ZkQuickGeneral.h"
#include "graphics/svg/ZkSimpleSvgParser.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgUtils.h"
#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorPathItems.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"

namespace {

constexpr const char* kBuildContent = "void ZkSvgVectorItem::_buildContent()";

int toInt(double value)
{
    // Converting a double outside the range of int is undefined behaviour, so the value is clamped
    // first. NaN passes through the clamp, which is why callers test for finite values before
    // calling.
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

int floorInt(double value)
{
    return std::isfinite(value) ? toInt(std::floor(value)) : 0;
}

int ceilSide(double value)
{
    return std::isfinite(value) ? toInt(std::ceil(std::max(value, 1.0))) : 1;
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

// Cache ------------------------------------------------------------------------------------------

ZkSvgVectorFileCache::ZkSvgVectorFileCache(QObject* parent)
    : QObject(parent)
{
}

ZkSvgVectorFileCache::~ZkSvgVectorFileCache() = default;

// svgFileChanged is emitted last because it makes the items rebuild, and by then the parser and
// the view box must belong to the new file. An invalid url, or a file that gives no root, leaves
// svgFileLoaded false and a view box of 0, 0, 1, 1.
void ZkSvgVectorFileCache::setsvgFile(const QUrl& url)
{
    if (url == _svgFile)
        return;
    _svgFile = url;
    if (_svgFileLoaded) {
        _svgFileLoaded = false;
        Q_EMIT svgFileLoadedChanged();
    }
    _parser.reset();
    QRectF box;
    if (url.isValid()) {
        _parser = std::make_unique<ZkSimpleSvgParser>(url);
        if (ZkSimpleSvgRootModel* root = _parser->svgRoot()) {
            box = root->viewBox();
            _svgFileLoaded = true;
            Q_EMIT svgFileLoadedChanged();
        }
    }
    // The origin is rounded down and the size up: a view box of 0.5, -0.5, 24.2, 24 becomes 0, -1,
    // 25, 24.
    const int x = floorInt(box.x());
    const int y = floorInt(box.y());
    const int w = ceilSide(box.width());
    const int h = ceilSide(box.height());
    if (x != _viewboxX) {
        _viewboxX = x;
        Q_EMIT viewboxXChanged();
    }
    if (y != _viewboxY) {
        _viewboxY = y;
        Q_EMIT viewboxYChanged();
    }
    if (w != _viewboxWidth) {
        _viewboxWidth = w;
        Q_EMIT viewboxWidthChanged();
    }
    if (h != _viewboxHeight) {
        _viewboxHeight = h;
        Q_EMIT viewboxHeightChanged();
    }
    Q_EMIT svgFileChanged();
}

// There is no parser until a valid url has been set. This and the lookups below then answer as
// they would for a file without elements.
bool ZkSvgVectorFileCache::containsSvgElement(const QString& id) const
{
    return _parser && _parser->containsSvgElement(id);
}

bool ZkSvgVectorFileCache::hasDuplicatesOfSvgElement(const QString& id) const
{
    return _parser && _parser->hasDuplicatesOfSvgElement(id);
}

int ZkSvgVectorFileCache::numberOfDuplicatesForSvgElement(const QString& id) const
{
    return _parser ? _parser->numberOfDuplicatesForSvgElement(id) : 0;
}

QSet<QString> ZkSvgVectorFileCache::svgElementsIDs() const
{
    return _parser ? _parser->svgElementsIDs() : QSet<QString>();
}

ZkSimpleSvgItemModel* ZkSvgVectorFileCache::getSvgElement(const QString& id) const
{
    return _parser ? _parser->getSvgElement(id) : nullptr;
}

ZkSimpleSvgRootModel* ZkSvgVectorFileCache::getSvgRoot() const
{
    return _parser ? _parser->svgRoot() : nullptr;
}

// Item -------------------------------------------------------------------------------------------

ZkSvgVectorItem::ZkSvgVectorItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The setters of these two properties just store and emit; the rebuild happens inside the
    // signal. Slots run in the order of connection, so handlers connected after construction
    // already find the new content.
    _idConnection = connect(this, &ZkSvgVectorItem::svgElementIdChanged, this, &ZkSvgVectorItem::_buildContent);
    _wholeFileConnection =
        connect(this, &ZkSvgVectorItem::displayWholeSvgFileChanged, this, &ZkSvgVectorItem::_buildContent);
}

ZkSvgVectorItem::~ZkSvgVectorItem()
{
    // Links are cut while the members still exist, so that no signal sent during the rest of the
    // destruction enters a slot of this class.
    disconnect(_idConnection);
    disconnect(_wholeFileConnection);
    if (_svgVectorFileCache)
        disconnect(_svgVectorFileCache, nullptr, this, nullptr);
    if (_item)
        disconnect(_item, nullptr, this, nullptr);
}

void ZkSvgVectorItem::setsvgVectorFileCache(ZkSvgVectorFileCache* cache)
{
    if (cache == _svgVectorFileCache)
        return;
    if (_svgVectorFileCache) {
        disconnect(_svgVectorFileCache, &QObject::destroyed, this, &ZkSvgVectorItem::_onSvgVectorFileCacheDestroyed);
        disconnect(_svgVectorFileCache, &ZkSvgVectorFileCache::svgFileChanged, this,
                   &ZkSvgVectorItem::_onSvgVectorFileCacheUpdated);
    }
    _svgVectorFileCache = cache;
    if (cache) {
        connect(cache, &QObject::destroyed, this, &ZkSvgVectorItem::_onSvgVectorFileCacheDestroyed);
        connect(cache, &ZkSvgVectorFileCache::svgFileChanged, this, &ZkSvgVectorItem::_onSvgVectorFileCacheUpdated);
    }
    // The content is rebuilt before the change is announced. With a null cache this clears the old
    // items and builds nothing.
    _buildContent();
    Q_EMIT svgVectorFileCacheChanged();
}

void ZkSvgVectorItem::setsvgElementId(const QString& id)
{
    if (id == _svgElementId)
        return;
    _svgElementId = id;
    Q_EMIT svgElementIdChanged();
}

void ZkSvgVectorItem::setdisplayWholeSvgFile(bool value)
{
    if (value == _displayWholeSvgFile)
        return;
    _displayWholeSvgFile = value;
    Q_EMIT displayWholeSvgFileChanged();
}

void ZkSvgVectorItem::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    // The setting travels down the existing tree through the group, so no rebuild is needed;
    // _buildContentFromSvgItemModel() hands the stored value to later trees.
    if (_item)
        _item->setuseAdvancedContains(value);
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgVectorItem::sethitTestAreaMargin(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    if (_item)
        _item->sethitTestAreaMargin(value);
    Q_EMIT hitTestAreaMarginChanged();
}

void ZkSvgVectorItem::_onSvgVectorFileCacheUpdated()
{
    _buildContent();
}

void ZkSvgVectorItem::_onSvgVectorFileCacheDestroyed(QObject*)
{
    // The pointer is cleared before the rebuild, since _buildContent() would otherwise call into a
    // cache that is being destroyed.
    _svgVectorFileCache = nullptr;
    _buildContent();
    Q_EMIT svgVectorFileCacheChanged();
}

void ZkSvgVectorItem::_onitemDestroyed(QObject*)
{
    _item = nullptr;
    Q_EMIT itemChanged();
}

void ZkSvgVectorItem::componentComplete()
{
    QQuickItem::componentComplete();
    // Property changes made while QML is still creating the item build nothing, because
    // _buildContent() returns early. This call does the work once, with all the initial values in
    // place.
    _buildContent();
}

void ZkSvgVectorItem::_setSvgBox(const QRectF& box)
{
    auto store = [this](double& stored, double value, void (ZkSvgVectorItem::*signal)()) {
        // _clearContent() has set the four values to 0 before a build, and qFuzzyCompare() matches
        // 0 with nothing but 0, so every non-zero part of the new box is stored and signalled.
        if (!qFuzzyCompare(stored, value)) {
            stored = value;
            Q_EMIT(this->*signal)();
        }
    };
    store(_svgX, box.x(), &ZkSvgVectorItem::svgXChanged);
    store(_svgY, box.y(), &ZkSvgVectorItem::svgYChanged);
    store(_svgWidth, box.width(), &ZkSvgVectorItem::svgWidthChanged);
    store(_svgHeight, box.height(), &ZkSvgVectorItem::svgHeightChanged);
}

// Rebuilds from scratch. The old tree goes first, even if no new one can follow, so a missing
// cache or an unknown id leaves the item empty instead of showing the previous element.
void ZkSvgVectorItem::_buildContent()
{
    if (!isComponentComplete())
        return;
    _clearContent();
    if (!_svgVectorFileCache)
        return;
    ZkSimpleSvgItemModel* model = nullptr;
    if (_displayWholeSvgFile) {
        model = _svgVectorFileCache->getSvgRoot();
    } else {
        // An empty id is a normal state and shows nothing without a warning; an id that the file
        // does not have is reported.
        if (!_svgElementId.isEmpty()) {
            model = _svgVectorFileCache->getSvgElement(_svgElementId);
            if (!model)
                qCWarning(ZkQuickGeneral) << kBuildContent << "warning: element" << _svgElementId
                                          << "does not exist in SVG" << _svgVectorFileCache->svgFile().toString();
        }
        const bool exists = model != nullptr;
        if (exists != _svgElementIdExists) {
            _svgElementIdExists = exists;
            Q_EMIT svgElementIdExistsChanged();
        }
    }
    _buildContentFromSvgItemModel(model);
}

void ZkSvgVectorItem::_clearContent()
{
    // The map points into the tree that is about to be deleted, so it is emptied together with it.
    _itemsById.clear();
    if (_item) {
        ZkSvgVectorGroupItem* old = _item;
        // Deletion is deferred because a rebuild can be started from a signal handler that is
        // still using one of the old items.
        old->deleteLater();
        // The old group is destroyed later, when _item may already hold its successor. Left
        // connected, its destroyed signal would make _onitemDestroyed() reset the pointer to the
        // new group.
        disconnect(old, &QObject::destroyed, this, &ZkSvgVectorItem::_onitemDestroyed);
        _item = nullptr;
        Q_EMIT itemChanged();
        setImplicitSize(0, 0);
        if (_svgElementIdExists) {
            _svgElementIdExists = false;
            Q_EMIT svgElementIdExistsChanged();
        }
    }
    if (_svgX != 0) {
        _svgX = 0;
        Q_EMIT svgXChanged();
    }
    if (_svgY != 0) {
        _svgY = 0;
        Q_EMIT svgYChanged();
    }
    if (_svgWidth != 0) {
        _svgWidth = 0;
        Q_EMIT svgWidthChanged();
    }
    if (_svgHeight != 0) {
        _svgHeight = 0;
        Q_EMIT svgHeightChanged();
    }
}

void ZkSvgVectorItem::_buildContentFromSvgItemModel(ZkSimpleSvgItemModel* model)
{
    if (!model)
        return;
    // These belong to a single build. Resetting the three report flags allows each kind of warning
    // once per build, however many elements run into the limit.
    _modelsInProgress.clear();
    _useDepth = 0;
    _groupDepth = 0;
    _createdItemCount = 0;
    _cycleReported = _depthReported = _countReported = false;

    // The group is filled before it gets a parent, so the scene receives a finished tree.
    auto* group = new ZkSvgVectorGroupItem();
    group->setAntialiasing(antialiasing());
    group->setuseAdvancedContains(_useAdvancedContains);
    group->sethitTestAreaMargin(_hitTestAreaMargin);
    ++_createdItemCount;
    double maxStrokeWidth = 0;
    _instantiateSvgItemModel(model, group, false, 1.0, QTransform(), maxStrokeWidth);
    _modelsInProgress.clear();
    // Without fit the group stays at the origin and the children keep the coordinates of the file.
    // Its implicit size reaches from the origin to their far edge, and this item takes it over
    // below.
    group->_completeInit(maxStrokeWidth, false);

    // setParent() gives this item ownership of the group, while setParentItem() places it in the
    // scene. The second must precede setFill(), as Qt Quick accepts a parent or sibling item as an
    // anchor target and nothing else.
    group->setParent(this);
    group->setParentItem(this);
    setImplicitSize(group->implicitWidth(), group->implicitHeight());
    QQuickItemPrivate::get(group)->anchors()->setFill(this);
    QQuickItemPrivate::get(group)->anchors()->setMargins(0);

    if (group != _item) {
        if (_item)
            disconnect(_item, &QObject::destroyed, this, &ZkSvgVectorItem::_onitemDestroyed);
        _item = group;
        connect(group, &QObject::destroyed, this, &ZkSvgVectorItem::_onitemDestroyed);
        Q_EMIT itemChanged();
    }
    _setSvgBox(group->contentBoundingBox());
}

// Tested on entry to _instantiateSvgItemModel(), before an item is created, and each creation
// raises the count by one. After the limit is hit the walk still runs over the remaining models
// but adds nothing.
bool ZkSvgVectorItem::_itemLimitReached()
{
    if (_createdItemCount < MAXIMUM_ITEM_COUNT)
        return false;
    if (!_countReported) {
        _countReported = true;
        qCWarning(ZkQuickGeneral) << kBuildContent << "warning: more than" << MAXIMUM_ITEM_COUNT
                                  << "items, the rest of" << (_svgVectorFileCache ? _svgVectorFileCache->svgFile().toString() : QString())
                                  << "is not shown";
    }
    return true;
}

// Creates the item for one model and, for containers, what lies below it. hidden, opacity and
// transform hold what ancestors without an item have accumulated, and maxStrokeWidth is raised to
// the widest stroke met on the way. The result is null if nothing was created, but also for a
// container without its own item, whose children go straight into parentItem.
QQuickItem* ZkSvgVectorItem::_instantiateSvgItemModel(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, bool hidden,
                                                      double opacity, const QTransform& transform,
                                                      double& maxStrokeWidth)
{
    if (!model || _itemLimitReached())
        return nullptr;
    switch (model->itemType()) {
    case ZkSimpleSvgItemType::SvgRoot:
    case ZkSimpleSvgItemType::SvgGroup:
    case ZkSimpleSvgItemType::SvgSymbol: {
        // A container with an id gets its own item so that it can be looked up and changed as a
        // whole. The root and containers without an id are dissolved into their children.
        if (model->itemType() != ZkSimpleSvgItemType::SvgRoot && !model->id().isEmpty())
            return _instantiateNamedGroup(model, parentItem, hidden, opacity, transform, maxStrokeWidth);
        // Marks the container as open while its children are built, which lets _instantiateUse()
        // recognise a reference back to it. The mark is removed afterwards, so a later use outside
        // it may refer to it.
        _modelsInProgress.insert(model);
        const bool childrenHidden = hidden || !model->visible();
        // With no item to carry it, the opacity is multiplied into each child: a container at 0.5
        // holding a shape at 0.5 gives the shape 0.25.
        const double childrenOpacity = opacity * model->opacity();
        // QTransform products apply the left factor first, so the container's own transform acts
        // before those of its ancestors. Swapping the factors would, for example, scale a
        // translation that should not be scaled.
        const QTransform childrenTransform = model->transform() * transform;
        const QObjectList children = model->children();
        for (QObject* child : children) {
            if (auto* childModel = qobject_cast<ZkSimpleSvgItemModel*>(child))
                _instantiateSvgItemModel(childModel, parentItem, childrenHidden, childrenOpacity, childrenTransform,
                                         maxStrokeWidth);
        }
        _modelsInProgress.remove(model);
        return nullptr;
    }
    // Definitions are not drawn where they stand; their content appears through use elements that
    // refer to it.
    case ZkSimpleSvgItemType::SvgDefs:
        return nullptr;
    case ZkSimpleSvgItemType::SvgUse:
        return _instantiateUse(model, parentItem, hidden, opacity, transform, maxStrokeWidth);
    case ZkSimpleSvgItemType::SvgImage: {
        auto* imageModel = qobject_cast<ZkSimpleSvgImageModel*>(model);
        if (!imageModel)
            return nullptr;
        auto* image = new QQuickImage(parentItem);
        ++_createdItemCount;
        image->setX(imageModel->x());
        image->setY(imageModel->y());
        image->setWidth(imageModel->width());
        image->setHeight(imageModel->height());
        image->setOpacity(opacity * model->opacity());
        // The position has to be set before this call, because the transform is built around the
        // item's current x and y.
        _setItemTransformation(image, model->transform() * transform);
        // The image finds its QML engine through its context, so the context is assigned before
        // setSource() can start loading.
        if (QQmlContext* context = qmlContext(this))
            QQmlEngine::setContextForObject(image, context);
        image->setSource(imageModel->source());
        _finishItem(model, image, hidden);
        return image;
    }
    case ZkSimpleSvgItemType::SvgText: {
        auto* textModel = qobject_cast<ZkSimpleSvgTextModel*>(model);
        if (!textModel)
            return nullptr;
        auto* text = new QQuickText(parentItem);
        ++_createdItemCount;
        // The characters of an SVG text are shown as they are, never read as markup.
        text->setTextFormat(QQuickText::PlainText);
        text->setText(textModel->text());
        text->setFont(textModel->font());
        text->setColor(textModel->fill());
        // The item has a single opacity, so the fill opacity of the text is folded into it: 0.5
        // for the element and 0.5 for the fill give 0.25.
        text->setOpacity(opacity * model->opacity() * model->fillOpacity());
        // SVG places text by its baseline, a Qt Quick item by its top edge. With y 50 and a
        // baseline offset of 12 the item goes to 38. The offset depends on the font, so it is read
        // after the font is set.
        const double baseline = finiteOrZero(text->baselineOffset());
        text->setX(textModel->x());
        text->setY(textModel->y() - baseline);
        _setItemTransformation(text, model->transform() * transform);
        _finishItem(model, text, hidden);
        return text;
    }
    case ZkSimpleSvgItemType::SvgShape:
        if (QQuickItem* shape = _instantiateShape(model, parentItem, opacity, transform, maxStrokeWidth)) {
            _finishItem(model, shape, hidden);
            return shape;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

QQuickItem* ZkSvgVectorItem::_instantiateNamedGroup(ZkSimpleSvgItemModel* model, QQuickItem* parentItem,
                                                    bool hidden, double opacity, const QTransform& transform,
                                                    double& maxStrokeWidth)
{
    // Uses can stack groups deeper than the file nests them: keep the item tree as shallow.
    if (_groupDepth >= ZkSimpleSvgParser::MAXIMUM_ELEMENT_DEPTH) {
        _reportDepth();
        return nullptr;
    }
    auto* group = new ZkSvgVectorGroupItem(parentItem);
    ++_createdItemCount;
    group->setAntialiasing(antialiasing());
    group->setuseAdvancedContains(_useAdvancedContains);
    group->sethitTestAreaMargin(_hitTestAreaMargin);
    group->setOpacity(opacity * model->opacity());
    _modelsInProgress.insert(model);
    ++_groupDepth;
    // Kept apart from the caller's maximum so that the group widens its hit box by strokes found
    // inside it, not by those of its siblings. The caller's value is raised afterwards.
    double childMax = 0;
    const QObjectList children = model->children();
    for (QObject* child : children) {
        // Children start with neutral values because the group item itself carries the opacity,
        // the transform and the visibility, and Qt Quick applies them to everything below it.
        // Passing them on as well would apply them twice.
        if (auto* childModel = qobject_cast<ZkSimpleSvgItemModel*>(child))
            _instantiateSvgItemModel(childModel, group, false, 1.0, QTransform(), childMax);
    }
    --_groupDepth;
    _modelsInProgress.remove(model);
    maxStrokeWidth = std::max(maxStrokeWidth, childMax);
    // Has to run before the transformation is set: fitting moves the group onto its children's
    // box, and the transform is built around that position.
    group->_completeInit(childMax, true);
    _setItemTransformation(group, model->transform() * transform);
    _finishItem(model, group, hidden);
    return group;
}

QQuickItem* ZkSvgVectorItem::_instantiateShape(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, double opacity,
                                               const QTransform& transform, double& maxStrokeWidth)
{
    auto* shapeModel = qobject_cast<ZkSimpleSvgShapeModel*>(model);
    if (!shapeModel)
        return nullptr;
    // Stays null if the shape type is not handled or the model does not have the class its type
    // announces; the function then returns before any item is counted.
    ZkSvgVectorShapeItem* shape = nullptr;
    switch (shapeModel->shapeType()) {
    case ZkSimpleSvgShapeType::SvgRectangle:
        if (auto* m = qobject_cast<ZkSimpleSvgRectangleModel*>(model)) {
            auto* item = new ZkSvgVectorRectangleItem(parentItem);
            item->setPosition(QPointF(m->x(), m->y()));
            item->setSize(QSizeF(m->width(), m->height()));
            item->setradiusX(m->radiusX());
            item->setradiusY(m->radiusY());
            shape = item;
        }
        break;
    case ZkSimpleSvgShapeType::SvgCircle:
        if (auto* m = qobject_cast<ZkSimpleSvgCircleModel*>(model)) {
            auto* item = new ZkSvgVectorCircleItem(parentItem);
            item->setuseSvgGeometry(true);
            item->setcenterX(m->centerX());
            item->setcenterY(m->centerY());
            item->setradius(m->radius());
            shape = item;
        }
        break;
    case ZkSimpleSvgShapeType::SvgEllipse:
        if (auto* m = qobject_cast<ZkSimpleSvgEllipseModel*>(model)) {
            auto* item = new ZkSvgVectorEllipseItem(parentItem);
            item->setuseSvgGeometry(true);
            item->setcenterX(m->centerX());
            item->setcenterY(m->centerY());
            item->setradiusX(m->radiusX());
            item->setradiusY(m->radiusY());
            shape = item;
        }
        break;
    case ZkSimpleSvgShapeType::SvgLine:
        if (auto* m = qobject_cast<ZkSimpleSvgLineModel*>(model)) {
            auto* item = new ZkSvgVectorLineItem(parentItem);
            item->setuseSvgGeometry(true);
            item->setx1(m->x1());
            item->sety1(m->y1());
            item->setx2(m->x2());
            item->sety2(m->y2());
            shape = item;
        }
        break;
    case ZkSimpleSvgShapeType::SvgPath:
        if (auto* m = qobject_cast<ZkSimpleSvgPathModel*>(model)) {
            auto* item = new ZkSvgVectorPathItem(parentItem);
            item->setuseSvgGeometry(true);
            item->setpath(m->path());
            shape = item;
        }
        break;
    case ZkSimpleSvgShapeType::SvgPolyline:
        if (auto* m = qobject_cast<ZkSimpleSvgPolylineModel*>(model)) {
            auto* item = new ZkSvgVectorPolylineItem(parentItem);
            item->setuseSvgGeometry(true);
            item->addPoints(m->points());
            item->setisClosed(m->closed());
            shape = item;
        }
        break;
    default:
        break;
    }
    if (!shape)
        return nullptr;
    ++_createdItemCount;
    shape->setAntialiasing(antialiasing());
    shape->setuseAdvancedContains(_useAdvancedContains);
    shape->sethitTestAreaMargin(_hitTestAreaMargin);
    shape->setOpacity(opacity * model->opacity());
    // Fill settings exist on fillable shapes alone; the stroke settings below apply to every
    // shape.
    if (auto* fillable = qobject_cast<ZkSvgVectorFillableShapeItem*>(shape)) {
        fillable->setfill(model->fill());
        fillable->setfillOpacity(model->fillOpacity());
        fillable->setfillRule(model->fillRule());
    }
    shape->setstroke(model->stroke());
    shape->setstrokeOpacity(model->strokeOpacity());
    shape->setstrokeWidth(model->strokeWidth());
    shape->setstrokeLineCap(model->strokeLineCap());
    shape->setstrokeLineJoin(model->strokeLineJoin());
    shape->setstrokeMiterLimit(model->strokeMiterLimit());
    shape->setstrokeDashArray(model->strokeDashArray());
    shape->setstrokeDashOffset(model->strokeDashOffset());
    // This maximum ends up in the enclosing group's _completeInit(), where half of it widens the
    // area tested for hits.
    maxStrokeWidth = std::max(shape->strokeWidth(), maxStrokeWidth);
    // Geometry is computed before the transformation, which reads the item's x and y.
    shape->computeGeometry();
    _setItemTransformation(shape, model->transform() * transform);
    return shape;
}

QQuickItem* ZkSvgVectorItem::_instantiateUse(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, bool hidden,
                                             double opacity, const QTransform& transform, double& maxStrokeWidth)
{
    auto* use = qobject_cast<ZkSimpleSvgUseModel*>(model);
    if (!use || !use->targetItemModel())
        return nullptr;
    ZkSimpleSvgItemModel* target = use->targetItemModel();
    // A target that contains this use (directly or through further uses) would never end.
    if (_modelsInProgress.contains(target)) {
        if (!_cycleReported) {
            _cycleReported = true;
            qCWarning(ZkQuickGeneral) << kBuildContent << "warning: use element" << use->id() << "refers to"
                                      << use->href() << "which contains it; the reference is skipped";
        }
        return nullptr;
    }
    if (_useDepth >= MAXIMUM_USE_DEPTH) {
        _reportDepth();
        return nullptr;
    }

    // The offset acts first and the use's own transform second: x 10 under a scale of 2 moves the
    // target's origin to 20.
    QTransform m = QTransform::fromTranslate(use->x(), use->y()) * use->transform();
    if (auto* symbol = qobject_cast<ZkSimpleSvgSymbolModel*>(target)) {
        // The symbol's view box is moved to the origin and then stretched to the size of the use.
        // With a view box of 4, 4, 24, 24 and a use 48 wide, the scale is 2 and a point at x 16
        // lands at 24, before the use's own offset. A side of practically zero length keeps scale
        // 1 to avoid a division by zero.
        const QRectF box = symbol->viewBox();
        const double sx = std::abs(box.width()) <= 1e-12 ? 1.0 : use->width() / box.width();
        const double sy = std::abs(box.height()) <= 1e-12 ? 1.0 : use->height() / box.height();
        m = QTransform::fromTranslate(-box.x(), -box.y()) * QTransform::fromScale(sx, sy) * m;
    }
    ++_useDepth;
    // The target was not in the set, as tested above, so removing it after the call cannot drop a
    // mark that an outer container still needs.
    _modelsInProgress.insert(target);
    QQuickItem* r = _instantiateSvgItemModel(target, parentItem, hidden || !use->visible(), opacity * use->opacity(),
                                             m * transform, maxStrokeWidth);
    _modelsInProgress.remove(target);
    --_useDepth;
    if (!r)
        return nullptr;

    // A shape takes over the presentation attributes of the use that refers to it. A value equal
    // to the SVG default counts as not set and is replaced by the use's value; a different one
    // belongs to the shape and stays.
    if (auto* shape = qobject_cast<ZkSvgVectorShapeItem*>(r)) {
        if (shape->stroke() == ZkSvgUtils::DEFAULT_STROKE)
            shape->setstroke(use->stroke());
        if (qFuzzyCompare(shape->strokeOpacity(), ZkSvgUtils::DEFAULT_STROKE_OPACITY))
            shape->setstrokeOpacity(use->strokeOpacity());
        if (qFuzzyCompare(shape->strokeWidth(), ZkSvgUtils::DEFAULT_STROKE_WIDTH))
            shape->setstrokeWidth(use->strokeWidth());
        // The use may have brought a wider stroke than the one counted when the shape was created,
        // so the maximum is raised again.
        maxStrokeWidth = std::max(shape->strokeWidth(), maxStrokeWidth);
        if (shape->strokeLineCap() == ZkSvgUtils::DEFAULT_STROKE_LINECAP)
            shape->setstrokeLineCap(use->strokeLineCap());
        if (shape->strokeLineJoin() == ZkSvgUtils::DEFAULT_STROKE_LINEJOIN)
            shape->setstrokeLineJoin(use->strokeLineJoin());
        if (qFuzzyCompare(shape->strokeMiterLimit(), ZkSvgUtils::DEFAULT_STROKE_MITERLIMIT))
            shape->setstrokeMiterLimit(use->strokeMiterLimit());
        if (shape->strokeDashArray() == ZkSvgUtils::DEFAULT_STROKE_DASHARRAY)
            shape->setstrokeDashArray(use->strokeDashArray());
        if (qFuzzyCompare(shape->strokeDashOffset(), ZkSvgUtils::DEFAULT_STROKE_DASHOFFSET))
            shape->setstrokeDashOffset(use->strokeDashOffset());
        if (auto* fillable = qobject_cast<ZkSvgVectorFillableShapeItem*>(shape)) {
            if (fillable->fill() == ZkSvgUtils::DEFAULT_FILL)
                fillable->setfill(use->fill());
            if (qFuzzyCompare(fillable->fillOpacity(), ZkSvgUtils::DEFAULT_FILL_OPACITY))
                fillable->setfillOpacity(use->fillOpacity());
            if (fillable->fillRule() == ZkSvgUtils::DEFAULT_FILL_RULE)
                fillable->setfillRule(use->fillRule());
        }
    }
    // The item was already registered under the target's ids. This adds those of the use, so it
    // can be found by either, and a non-empty svgId of the use becomes its object name.
    _finishItem(use, r, hidden);
    return r;
}

void ZkSvgVectorItem::_reportDepth()
{
    if (_depthReported)
        return;
    _depthReported = true;
    qCWarning(ZkQuickGeneral) << kBuildContent << "warning: use elements nested deeper than" << MAXIMUM_USE_DEPTH
                              << "levels, or groups deeper than" << ZkSimpleSvgParser::MAXIMUM_ELEMENT_DEPTH
                              << "levels, are skipped";
}

// hidden stands for ancestors that have no item to hide, so it is combined here with the model's
// own visibility.
void ZkSvgVectorItem::_finishItem(ZkSimpleSvgItemModel* model, QQuickItem* item, bool hidden)
{
    if (!model->svgId().isEmpty())
        item->setObjectName(model->svgId());
    item->setVisible(!hidden && model->visible());
    _addItem(model->id(), model->svgId(), item);
}

void ZkSvgVectorItem::_setItemTransformation(QQuickItem* item, const QTransform& transform)
{
    if (!item || transform.type() == QTransform::TxNone)
        return;
    item->setTransformOrigin(QQuickItem::TopLeft);
    auto* t = new ZkSvgTransform(item);
    const QPointF p(finiteOrZero(item->x()), finiteOrZero(item->y()));
    // SVG transforms act in the parent's coordinates, item transforms in the item's own. The
    // product goes to parent coordinates, transforms, and comes back. For an item at x 10 under a
    // scale of 2, its left edge goes 0, 10, 20, 10; adding the item's position gives 20, as SVG
    // asks. The position is fixed into the matrix, so moving the item later does not update it.
    t->settransform(QTransform::fromTranslate(p.x(), p.y()) * transform * QTransform::fromTranslate(-p.x(), -p.y()));
    t->appendToItem(item);
}

void ZkSvgVectorItem::_addItem(const QString& id, const QString& svgId, QQuickItem* item)
{
    if (!item || id.isEmpty())
        return;
    // An id that is spelled the same in the file takes the key even from an earlier item. An id
    // that differs from its svgId takes it only while the key is free.
    if (!_itemsById.contains(id) || id == svgId)
        _itemsById.insert(id, item);
    if (svgId != id && !svgId.isEmpty() && !_itemsById.contains(svgId))
        _itemsById.insert(svgId, item);
}

QQuickItem* ZkSvgVectorItem::getSvgElement(const QString& id) const
{
    // _onitemDestroyed() leaves the map filled, so the test of _item is what keeps pointers into a
    // destroyed tree from being returned.
    if (!_item || _itemsById.isEmpty())
        return nullptr;
    const QString key = id.simplified();
    if (key.isEmpty())
        return nullptr;
    if (QQuickItem* found = _itemsById.value(key, nullptr))
        return found;
    // If the plain id is unknown, numbered forms are tried from the lowest up: for "icon" these
    // are "icon_1_" to "icon_5_".
    for (int n = 1; n <= 5; ++n) {
        if (QQuickItem* found = _itemsById.value(QStringLiteral("%1_%2_").arg(key).arg(n), nullptr))
            return found;
    }
    return nullptr;
}

bool ZkSvgVectorItem::contains(const QPointF& point) const
{
    if (!clip() && !_useAdvancedContains)
        return QQuickItem::contains(point);
    // The point needs no mapping, because the group is anchored to fill this item without margins
    // and the two share one origin.
    return _item && _item->contains(point);
}
