#include "systemview/systemviewinstancepainter.h"
#include "systemview/quickitemhelpers.h"

#include <QAbstractItemModel>
#include <QLineF>
#include <QMetaProperty>
#include <QMetaMethod>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "document/system/class.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/system/systemviewthemepalette.h"

namespace {
// The corner radii of a class instance's body and of a tool's.
constexpr double s_classCornerRadius = 5;
constexpr double s_toolCornerRadius = 8;
// The longest side of a picture's texture, in pixels (what every graphics driver takes).
constexpr double s_maximumTextureSide = 4096;
} // namespace

SystemViewInstancePainter::SystemViewInstancePainter(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

double SystemViewInstancePainter::s_textureScaleFor(double screenScale, const QSizeF& size, double devicePixelRatio)
{
    if (!std::isfinite(screenScale) || screenScale <= 1)
        return 1;
    // Steps of the fourth root of 2: a zoom repaints the picture a few times, not at every frame,
    // and the picture has at most about 1.4 times the pixels the screen shows of it.
    double scale = std::pow(2.0, std::ceil(4 * std::log2(screenScale) - 1e-9) / 4);
    const double side = std::max(size.width(), size.height()) * std::max(devicePixelRatio, 1.0);
    if (side > 0 && side * scale > s_maximumTextureSide)
        scale = std::max(1.0, s_maximumTextureSide / side);
    return scale;
}

void SystemViewInstancePainter::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        _updateTextureSize();
    // (On a screen of another pixel ratio the picture has other pixels for the same size.)
    if (change == ItemDevicePixelRatioHasChanged) {
        _updateTextureSize();
        update();
    }
    if (change != ItemSceneChange)
        return;
    disconnect(_frameConnection);
    if (value.window)
        _frameConnection = connect(value.window, &QQuickWindow::afterAnimating, this,
                                   &SystemViewInstancePainter::_updateTextureSize);
    _updateTextureSize();
}

void SystemViewInstancePainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        _updateTextureSize();
}

void SystemViewInstancePainter::_updateTextureSize()
{
    QQuickWindow* shownIn = window();
    if (!shownIn || width() <= 0 || height() <= 0)
        return;
    // Hidden (away from the visible part of the view, or by its item), the look keeps a picture of
    // one pixel: a view holds many instances and shows few of them whole.
    if (!isVisible()) {
        if (_textureSize != QSize(1, 1)) {
            _textureSize = QSize(1, 1);
            update();
        }
        return;
    }
    const double screenScale = QLineF(mapToScene(QPointF(0, 0)), mapToScene(QPointF(1, 0))).length();
    const double scale = s_textureScaleFor(screenScale, size(), shownIn->effectiveDevicePixelRatio());
    // (At scale 1 the size Qt gives an unscaled picture: one texture pixel per unit.)
    const QSize texture(std::max(1, qRound(width() * scale)), std::max(1, qRound(height() * scale)));
    if (texture == _textureSize)
        return;
    _textureScale = scale;
    _textureSize = texture;
    update();
}

QSGNode* SystemViewInstancePainter::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The picture covers the item's size in whole units and is sampled across it.
    const QSize size(qRound(width()), qRound(height()));
    QQuickWindow* shownIn = window();
    if (size.isEmpty() || !shownIn) {
        delete oldNode;
        return nullptr;
    }
    // (Painted anew at every call: the scene graph asks for the item's contents only after a change
    // of them, of its size or of its window. The raster engine's own format, that of Qt's painted
    // items: the same pixels.)
    QImage picture((_textureSize.isEmpty() ? size : _textureSize) * shownIn->effectiveDevicePixelRatio(),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(double(picture.width()) / size.width(), double(picture.height()) / size.height());
    paint(&painter);
    painter.end();
    QSGTexture* texture = shownIn->createTextureFromImage(picture);
    if (!texture) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
    }
    // The texture holds the picture's one copy once uploaded; the node deletes the one it replaces.
    node->setTexture(texture);
    node->setRect(QRectF(QPointF(0, 0), size));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void SystemViewInstancePainter::_follow(QObject* object, QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const int repaint = metaObject()->indexOfSlot("_repaint()");
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name = property.name();
        if (property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            // The lists of IOs: an IO added, removed or moved, or one whose painted values change
            // (not its live value), changes the ports.
            if (auto* list = qobject_cast<QAbstractItemModel*>(property.read(object).value<QObject*>()))
                _followList(list, connections);
        }
        if (!property.hasNotifySignal() || name == "x" || name == "y" || name == "z")
            continue;
        connections << QMetaObject::connect(object, property.notifySignalIndex(), this, repaint);
    }
}

void SystemViewInstancePainter::_followList(QAbstractItemModel* list, QList<QMetaObject::Connection>& connections)
{
    connections << connect(list, &QAbstractItemModel::rowsInserted, this, &SystemViewInstancePainter::_repaint)
                << connect(list, &QAbstractItemModel::rowsRemoved, this, &SystemViewInstancePainter::_repaint)
                << connect(list, &QAbstractItemModel::rowsMoved, this, &SystemViewInstancePainter::_repaint)
                << connect(list, &QAbstractItemModel::modelReset, this, &SystemViewInstancePainter::_repaint)
                << connect(list, &QAbstractItemModel::layoutChanged, this, &SystemViewInstancePainter::_repaint);
    QSet<int> live;
    const QHash<int, QByteArray> roles = list->roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
        if (role.value() == "currentValue" || role.value() == "currentTimestamp" || role.value() == "hasOmbTimestamp")
            live.insert(role.key());
    }
    connections << connect(list, &QAbstractItemModel::dataChanged, this,
                           [this, live](const QModelIndex&, const QModelIndex&, const QList<int>& changed) {
                               if (changed.isEmpty()
                                   || std::any_of(changed.cbegin(), changed.cend(),
                                                  [&live](int role) { return !live.contains(role); }))
                                   _repaint();
                           });
}

void SystemViewInstancePainter::setinstance(SystemViewBaseInstance* instance)
{
    if (_instance == instance)
        return;
    _instance = instance;
    _follow(instance, _instanceConnections);
    // A tool's controller comes and goes with its plug-in: the painter follows the current one.
    const int controllerIndex = instance ? instance->metaObject()->indexOfProperty("controller") : -1;
    if (controllerIndex >= 0) {
        const QMetaProperty controller = instance->metaObject()->property(controllerIndex);
        if (controller.hasNotifySignal())
            _instanceConnections << QMetaObject::connect(instance, controller.notifySignalIndex(), this,
                                                         metaObject()->indexOfSlot("_followController()"));
    }
    _followController();
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        _instanceConnections << connect(classInstance, &SystemViewClassInstance::classObjectChanged, this,
                                        &SystemViewInstancePainter::_followClassName);
    _followClassName();
    update();
    Q_EMIT instanceChanged();
}

void SystemViewInstancePainter::setpaintIOLabels(bool paintIOLabels)
{
    if (_paintIOLabels == paintIOLabels)
        return;
    _paintIOLabels = paintIOLabels;
    update();
    Q_EMIT paintIOLabelsChanged();
    _updatePaintsIOLabels();
}

void SystemViewInstancePainter::_setColumnSwitch(bool& column, bool value,
                                                 void (SystemViewInstancePainter::*changed)())
{
    if (column == value)
        return;
    column = value;
    update();
    Q_EMIT(this->*changed)();
}

void SystemViewInstancePainter::setpaintClassInputs(bool value)
{
    _setColumnSwitch(_paintClassInputs, value, &SystemViewInstancePainter::paintClassInputsChanged);
}

void SystemViewInstancePainter::setpaintAgentInputs(bool value)
{
    _setColumnSwitch(_paintAgentInputs, value, &SystemViewInstancePainter::paintAgentInputsChanged);
}

void SystemViewInstancePainter::setpaintClassOutputs(bool value)
{
    _setColumnSwitch(_paintClassOutputs, value, &SystemViewInstancePainter::paintClassOutputsChanged);
}

void SystemViewInstancePainter::setpaintAgentOutputs(bool value)
{
    _setColumnSwitch(_paintAgentOutputs, value, &SystemViewInstancePainter::paintAgentOutputsChanged);
}

bool SystemViewInstancePainter::_canLeaveOutIOLabels() const
{
    if (qobject_cast<SystemViewClassInstance*>(_instance.data()))
        return true;
    // A tool that paints itself paints its labels its own way.
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(_instance.data()))
        return !tool->controller() || !tool->controller()->hasCustomPaint();
    return false;
}

void SystemViewInstancePainter::_updatePaintsIOLabels()
{
    const bool paints = _paintIOLabels || !_canLeaveOutIOLabels();
    if (paints == _paintsIOLabels)
        return;
    _paintsIOLabels = paints;
    Q_EMIT paintsIOLabelsChanged();
}

namespace {
// The followed area's properties, in the order of the painter's switches they give.
const char* const AREA_SWITCHES[] = {"themePalette", "paintIOLabels", "paintClassInputs", "paintAgentInputs",
                                     "paintClassOutputs", "paintAgentOutputs"};
} // namespace

void SystemViewInstancePainter::followArea(QQuickItem* area)
{
    if (_area)
        disconnect(_area, nullptr, this, nullptr);
    _area = area;
    _areaSwitches.clear();
    if (!area)
        return;
    const QMetaObject* type = area->metaObject();
    const QMetaMethod read = metaObject()->method(metaObject()->indexOfSlot("_readArea()"));
    for (int which = 0; which < int(std::size(AREA_SWITCHES)); ++which) {
        const QMetaProperty property = type->property(type->indexOfProperty(AREA_SWITCHES[which]));
        if (!property.isValid())
            continue;
        _areaSwitches.append({which, property});
        if (property.hasNotifySignal())
            connect(area, property.notifySignal(), this, read);
    }
    const QMetaProperty told = type->property(type->indexOfProperty("paintsIOLabels"));
    if (told.isValid() && told.isWritable()) {
        const auto tell = [this, told] {
            if (_area)
                told.write(_area, _paintsIOLabels);
        };
        connect(this, &SystemViewInstancePainter::paintsIOLabelsChanged, area, tell);
        tell();
    }
    _readArea();
}

void SystemViewInstancePainter::_readArea()
{
    if (!_area)
        return;
    for (const auto& [which, property] : std::as_const(_areaSwitches)) {
        const QVariant value = property.read(_area);
        switch (which) {
        case 0: setpalette(qobject_cast<SystemViewThemePalette*>(value.value<QObject*>())); break;
        case 1: setpaintIOLabels(value.toBool()); break;
        case 2: setpaintClassInputs(value.toBool()); break;
        case 3: setpaintAgentInputs(value.toBool()); break;
        case 4: setpaintClassOutputs(value.toBool()); break;
        default: setpaintAgentOutputs(value.toBool()); break;
        }
    }
}

void SystemViewInstancePainter::setpalette(SystemViewThemePalette* palette)
{
    if (_palette == palette)
        return;
    _palette = palette;
    SystemViewQuick::disconnectAll(_paletteConnections);
    _paletteConnections = SystemViewQuick::connectToEveryValue(palette, this, "_repaint()");
    update();
    Q_EMIT paletteChanged();
}

void SystemViewInstancePainter::_repaint()
{
    update();
}

void SystemViewInstancePainter::_followController()
{
    QObject* controller = _instance ? qvariant_cast<QObject*>(_instance->property("controller")) : nullptr;
    _follow(controller, _controllerConnections);
    update();
    _updatePaintsIOLabels();
}

void SystemViewInstancePainter::_followClassName()
{
    disconnect(_classNameConnection);
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(_instance.data());
    if (classInstance && classInstance->classObject())
        _classNameConnection = connect(classInstance->classObject(), &PackageOrElement::nameChanged, this,
                                       &SystemViewInstancePainter::_repaint);
}

void SystemViewInstancePainter::_paintShownColumns(QPainter& painter, const SystemViewThemePalette& palette,
                                                   const SystemViewClassInstance& instance, bool names) const
{
    QList<SystemViewIO*> ins, outs;
    if (_paintClassInputs)
        ins += instance.inputs();
    if (_paintAgentInputs)
        ins += instance.agentInputs();
    if (_paintClassOutputs)
        outs += instance.outputs();
    if (_paintAgentOutputs)
        outs += instance.agentOutputs();
    painter.save();
    if (names) {
        // As the columns lay out their labels: half the width when the other side shows an IO on
        // the row; each at its port, which keeps its place.
        const double w = instance.width();
        for (const bool input : {true, false}) {
            const QList<SystemViewIO*>& side = input ? ins : outs;
            const qsizetype other = input ? outs.size() : ins.size();
            for (qsizetype k = 0; k < side.size(); ++k) {
                if (SystemViewIO* io = side.at(k))
                    SystemViewBaseInstance::paintIOLabel(painter, palette, io, instance.getPaintPositionOfTriggerOrIO(io),
                                                         k < other ? w / 2 : w, instance.agentIsRunning(), 0);
            }
        }
    } else {
        // The ports of the shown columns and the implicit ones, where the connection points are.
        for (SystemViewIO* io : ins + outs + instance.implicitInputs() + instance.implicitOutputs()) {
            if (io)
                SystemViewBaseInstance::paintIO(painter, palette, io, instance.getPaintPositionOfTriggerOrIO(io), 1);
        }
    }
    painter.restore();
}

void SystemViewInstancePainter::paint(QPainter* painter)
{
    // (Without the theme's palette there is no colour to paint with; nothing is painted into the
    // pixel of a hidden look.)
    if (!_instance || !_palette || !isVisible())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const SystemViewThemePalette& palette = *_palette;
    // A class instance's fill is a tint: laid on the window's colour, the body hides the grid and
    // the instances behind it, as the opaque selection fill does.
    // So is the fill of a tool that the framework paints (tools that paint themselves take care of
    // their own shape).
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(_instance.data());
    auto* plainTool = qobject_cast<SystemViewToolInstance*>(_instance.data());
    if (plainTool && plainTool->controller() && plainTool->controller()->hasCustomPaint())
        plainTool = nullptr;
    if ((classInstance || plainTool) && palette.windowColor().isValid()) {
        const double radius = classInstance ? s_classCornerRadius : s_toolCornerRadius;
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.windowColor());
        painter->drawRoundedRect(QRectF(0, 0, _instance->width(), _instance->height()), radius, radius,
                                 Qt::AbsoluteSize);
    }
    const bool allColumns = _paintClassInputs && _paintAgentInputs && _paintClassOutputs && _paintAgentOutputs;
    if (_paintsIOLabels && (!classInstance || allColumns)) {
        _instance->paintOwnLook(*painter, palette);
        return;
    }
    // A class instance's look without the IO names, or without the columns left out.
    if (classInstance) {
        painter->save();
        classInstance->defaultPaintSelfBackground(*painter, palette, false);
        painter->restore();
        if (!allColumns && _paintsIOLabels)
            _paintShownColumns(*painter, palette, *classInstance, true);
        painter->save();
        classInstance->defaultPaintSelfForeground(*painter, palette, true, allColumns);
        painter->restore();
        if (!allColumns)
            _paintShownColumns(*painter, palette, *classInstance, false);
    } else if (auto* tool = qobject_cast<SystemViewToolInstance*>(_instance.data())) {
        tool->defaultPaintInstance(*painter, palette, true, true, false);
    }
}
