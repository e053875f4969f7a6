// Painting of system-view instances with a QPainter (the PDF and SVG exports): every instance
// paints itself in its own coordinates; groups paint their children and links in their content
// frame.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>
#include <cmath>

#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"

// --- Instances ----------------------------------------------------------------------------------

void SystemViewBaseInstance::renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const
{
    painter.save();
    painter.translate(xOr0(), yOr0());
    _paint(painter, palette);
    painter.restore();
}

void SystemViewBaseInstance::_paint(QPainter& painter, const SystemViewThemePalette&) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, int(_width), int(_height)));
}

// --- Groups -------------------------------------------------------------------------------------

void SystemViewBaseGroupInstance::_paint(QPainter& painter, const SystemViewThemePalette& palette) const
{
    painter.save();
    _paintSelfBackground(painter, palette);
    painter.restore();
    painter.save();
    _paintChildrenAndLinks(painter, palette);
    painter.restore();
    painter.save();
    _paintSelfForeground(painter, palette);
    painter.restore();
}

void SystemViewBaseGroupInstance::paintOwnLook(QPainter& painter, const SystemViewThemePalette& palette) const
{
    painter.save();
    _paintSelfBackground(painter, palette);
    painter.restore();
    painter.save();
    _paintSelfForeground(painter, palette);
    painter.restore();
}

void SystemViewBaseGroupInstance::_paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const
{
    SystemViewBaseInstance::_paint(painter, palette);
}

void SystemViewBaseGroupInstance::_paintSelfForeground(QPainter&, const SystemViewThemePalette&) const {}

void SystemViewBaseGroupInstance::_transformToContent(QPainter& painter) const
{
    painter.scale(contentScale(), contentScale());
}

void SystemViewBaseGroupInstance::_paintChildrenAndLinks(QPainter& painter, const SystemViewThemePalette& palette) const
{
    if (_instances.isEmpty() && _backLinks.isEmpty() && _frontLinks.isEmpty())
        return;
    painter.save();
    _transformToContent(painter);
    // The links between the children behind them, the links that leave the group over them.
    if (!_backLinks.isEmpty())
        _paintLinks(painter, palette, true);
    for (SystemViewBaseInstance* child : instancesByZOrder(false)) {
        if (!child)
            continue;
        painter.save();
        child->renderToPainter(painter, palette);
        painter.restore();
    }
    if (!_frontLinks.isEmpty())
        _paintLinks(painter, palette, false);
    painter.restore();
}

// --- Links --------------------------------------------------------------------------------------

namespace {
QColor linkColor(const SystemViewThemePalette& palette, IOValueType::Value valueType)
{
    switch (valueType) {
    case IOValueType::INTEGER:
    case IOValueType::DOUBLE:
    case IOValueType::BOOL:
        return palette.linkNumericDefaultColor();
    case IOValueType::STRING:
        return palette.linkStringDefaultColor();
    case IOValueType::IMPULSION:
        return palette.linkImpulsionDefaultColor();
    case IOValueType::DATA:
        return palette.linkDataDefaultColor();
    case IOValueType::TRIGGER:
        return palette.linkTriggerDefaultColor();
    default:
        return palette.linkUnknownDefaultColor();
    }
}

bool linkHasAllEnds(const SystemViewBaseLink* link)
{
    return link && link->source() && link->sourceIO() && link->destination() && link->destinationIO();
}

// Where one end of a link sits in the content of the group that draws it.
QPointF linkEndInContent(const SystemViewBaseGroupInstance* group, const SystemViewBaseInstance* instance,
                         SystemViewBaseIO* io)
{
    if (instance == group)
        return group->mapToContent(group->getPaintPositionOfTriggerOrIO(io));
    return instance->mapFromParentContentToAncestorContent(
        const_cast<SystemViewBaseGroupInstance*>(group),
        instance->getPaintPositionOfTriggerOrIO(io) + instance->geometry().topLeft());
}

// The scale of an end's port relative to the drawing group's content.
double linkEndPortScale(const SystemViewBaseGroupInstance* group, const SystemViewBaseInstance* instance)
{
    if (instance == group)
        return 1;
    double scale = 1;
    for (SystemViewBaseGroupInstance* parent = instance->parentGroup(); parent && parent != group;
         parent = parent->parentGroup())
        scale *= parent->contentScale();
    return scale;
}

QPainterPath linkCurve(const QPointF& start, const QPointF& end)
{
    const CubicBezierControlPoints control = CubicBezierUtils::computeControlPoints(start, end, true);
    QPainterPath path(start);
    path.cubicTo(control.first(), control.second(), end);
    return path;
}

void paintLinkEndPort(QPainter& painter, const SystemViewThemePalette& palette, const SystemViewBaseInstance* instance,
                      SystemViewBaseIO* io, const QPointF& point, double scale)
{
    if (io->isTrigger()) {
        SystemViewBaseInstance::paintTrigger(painter, palette, true, point, scale);
        return;
    }
    auto* systemViewIO = qobject_cast<SystemViewIO*>(io);
    if (!systemViewIO)
        return;
    if (instance->isPaintedIOCollapsed(systemViewIO))
        SystemViewBaseInstance::paintCollapsedIO(painter, palette, point, scale);
    else
        SystemViewBaseInstance::paintIO(painter, palette, systemViewIO, point, scale);
}
} // namespace

void SystemViewBaseGroupInstance::_paintLinks(QPainter& painter, const SystemViewThemePalette& palette, bool back) const
{
    const QList<SystemViewBaseLink*> links = back ? _backLinks.toList() : _frontLinks.toList();
    if (links.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (SystemViewBaseLink* link : links) {
        if (!linkHasAllEnds(link))
            continue;
        painter.setPen(QPen(linkColor(palette, link->sourceIO()->valueType()), 3, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        const QPointF start = linkEndInContent(this, link->source(), link->sourceIO());
        const QPointF end = linkEndInContent(this, link->destination(), link->destinationIO());
        painter.drawPath(linkCurve(start, end));
        if (back)
            continue;
        // Front links cover the ports they end on: those are drawn again on top.
        paintLinkEndPort(painter, palette, link->source(), link->sourceIO(), start,
                         linkEndPortScale(this, link->source()));
        paintLinkEndPort(painter, palette, link->destination(), link->destinationIO(), end,
                         linkEndPortScale(this, link->destination()));
    }
    painter.restore();
}

void SystemViewBaseResizableGroupInstance::_transformToContent(QPainter& painter) const
{
    painter.translate(_contentLeftMargin, _contentTopMargin);
    painter.scale(_contentScale, _contentScale);
}

// --- Root ---------------------------------------------------------------------------------------

QRectF SystemViewRootInstance::_computeLinksBoundingBox(bool back) const
{
    double left = std::nan("");
    double top = std::nan("");
    double right = std::nan("");
    double bottom = std::nan("");
    for (SystemViewBaseLink* link : back ? heldBackLinks() : heldFrontLinks()) {
        if (!linkHasAllEnds(link))
            continue;
        const QPointF start = mapFromContent(linkEndInContent(this, link->source(), link->sourceIO()));
        const QPointF end = mapFromContent(linkEndInContent(this, link->destination(), link->destinationIO()));
        const QRectF box = linkCurve(start, end).toFillPolygon(QTransform()).boundingRect();
        left = std::isnan(left) || box.left() < left ? box.left() : left;
        top = std::isnan(top) || box.top() < top ? box.top() : top;
        right = std::isnan(right) || box.right() > right ? box.right() : right;
        bottom = std::isnan(bottom) || box.bottom() > bottom ? box.bottom() : bottom;
    }
    return {left, top, right - left, bottom - top};
}

QRectF SystemViewRootInstance::instancesAndLinksBoundingBox(double margin) const
{
    const QRectF instancesBox = instancesBoundingBox();
    double left = instancesBox.left();
    double top = instancesBox.top();
    double right = instancesBox.right();
    double bottom = instancesBox.bottom();
    for (const bool back : {true, false}) {
        if ((back ? heldBackLinks() : heldFrontLinks()).isEmpty())
            continue;
        // A link box of undefined or zero width or height is left out.
        const QRectF linksBox = _computeLinksBoundingBox(back);
        if (!(linksBox.width() > 0) || !(linksBox.height() > 0))
            continue;
        left = std::min(left, linksBox.left());
        top = std::min(top, linksBox.top());
        right = std::max(right, linksBox.right());
        bottom = std::max(bottom, linksBox.bottom());
    }
    const double m = std::max(0.0, margin);
    return {left - m, top - m, right - left + 2 * m, bottom - top + 2 * m};
}

void SystemViewRootInstance::renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const
{
    if (!hasInstances())
        return;
    painter.save();
    // The drawing with its margin starts at the origin.
    const QRectF box = instancesAndLinksBoundingBox(10);
    painter.translate(-box.left(), -box.top());
    _paintChildrenAndLinks(painter, palette);
    painter.restore();
}

// --- Ports and labels ---------------------------------------------------------------------------

namespace {
QFont paintingFont(const QString& family, double pointSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

void setSolidBrushIfVisible(QPainter& painter, const QColor& color)
{
    if (color.alpha() > 0)
        painter.setBrush(color);
    else
        painter.setBrush(Qt::NoBrush);
}
} // namespace

QPointF SystemViewBaseInstance::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    if (io && io->isInput())
        return {0, _height / 2};
    return {_width, _height / 2};
}

bool SystemViewBaseInstance::isPaintedIOCollapsed(SystemViewIO*) const
{
    return false;
}

QColor SystemViewBaseInstance::paintIOColor(const SystemViewThemePalette& palette, SystemViewIO* io)
{
    Q_ASSERT(io);
    switch (io ? io->resolvedValueType() : IOValueType::UNKNOWN) {
    case IOValueType::TRIGGER:
        return palette.ioTrigger();
    case IOValueType::INTEGER:
    case IOValueType::DOUBLE:
    case IOValueType::BOOL:
        return palette.ioNumeric();
    case IOValueType::STRING:
        return palette.ioString();
    case IOValueType::IMPULSION:
        return palette.ioImpulsion();
    case IOValueType::DATA:
        return palette.ioData();
    default:
        return palette.ioUnknown();
    }
}

void SystemViewBaseInstance::paintIO(QPainter& painter, const SystemViewThemePalette& palette, SystemViewIO* io,
                                     const QPointF& centre, double scale)
{
    Q_ASSERT(io);
    if (!io)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    setSolidBrushIfVisible(painter, paintIOColor(palette, io));
    if (io->isImplicit())
        painter.drawRect(QRectF(centre.x() - scale, centre.y() - 6 * scale, 2 * scale, 12 * scale));
    else
        painter.drawEllipse(centre, 6 * scale, 6 * scale);
    painter.restore();
}

void SystemViewBaseInstance::paintCollapsedIO(QPainter& painter, const SystemViewThemePalette& palette,
                                              const QPointF& centre, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    setSolidBrushIfVisible(painter, palette.collapsedIOsFeedbackColor());
    painter.drawEllipse(centre, 6 * scale, 6 * scale);
    painter.restore();
}

void SystemViewBaseInstance::paintTrigger(QPainter& painter, const SystemViewThemePalette& palette, bool filled,
                                          const QPointF& centre, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.ioTrigger());
    } else {
        painter.setPen(QPen(QColor(120, 125, 134), 1.5 * scale, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        painter.setBrush(palette.triggerHollowedColor());
    }
    const double x = centre.x();
    const double y = centre.y();
    const QPolygonF diamond({{x, y - 8 * scale}, {x + 7 * scale, y}, {x, y + 8 * scale}, {x - 7 * scale, y}});
    painter.drawPolygon(diamond, Qt::OddEvenFill);
    painter.restore();
}

void SystemViewBaseInstance::paintIOLabel(QPainter& painter, const SystemViewThemePalette& palette, SystemViewIO* io,
                                          const QPointF& port, double width, bool markMissing, double offset)
{
    Q_ASSERT(io);
    if (!io || io->isImplicit())
        return;
    const QString name = io->name();
    if (name.isEmpty())
        return;
    const bool input = io->type() == IOType::INPUT;
    const double boxWidth = width - 16;
    const double left = (input ? port.x() + 14 : port.x() - width + 2) + offset;
    const QRectF box(left, port.y() - 11, boxWidth, 22);
    painter.save();
    painter.setPen(markMissing && !io->isInRunningInstance() ? palette.missingIoTextColor() : palette.ioTextColor());
    const QFont font = paintingFont(QStringLiteral("Asap Condensed"), 14, QFont::Normal);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const QString text = metrics.elidedText(name, input ? Qt::ElideRight : Qt::ElideLeft, std::max(0.0, boxWidth));
    painter.drawText(box, (input ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
    painter.restore();
}

// --- Tool instances -----------------------------------------------------------------------------

namespace {
// The controller's ports of one side: the trigger (when there is one) first, then the IOs.
struct ToolSide
{
    SystemViewTriggerIO* trigger;
    QList<SystemViewIO*> ios;
    qsizetype count() const { return ios.size() + (trigger ? 1 : 0); }
};

ToolSide toolSide(const SystemViewToolInstanceController* controller, bool input)
{
    if (!controller)
        return {nullptr, {}};
    return input ? ToolSide{controller->triggerIn(), controller->inputs()}
                 : ToolSide{controller->triggerOut(), controller->outputs()};
}
} // namespace

void SystemViewToolInstance::_paint(QPainter& painter, const SystemViewThemePalette& palette) const
{
    if (_controller && _controller->hasCustomPaint())
        _controller->paintInstance(painter, palette);
    else
        defaultPaintInstance(painter, palette, true, true, true);
}

void SystemViewToolInstance::defaultPaintInstance(QPainter& painter, const SystemViewThemePalette& palette,
                                                  bool paintName, bool paintPorts, bool paintLabels) const
{
    const double w = width();
    const double h = height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.toolDefaultFillColor());
    painter.drawRoundedRect(QRectF(0, 0, w, h), 8, 8);
    if (paintName) {
        const QFont font = paintingFont(QStringLiteral("Asap Condensed"), 16, QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(palette.textColor());
        const QRectF box(11, 8, w - 22, h - 8);
        const QString text = QFontMetricsF(font, painter.device()).elidedText(_toolName, Qt::ElideRight, std::max(0.0, box.width()));
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    if (_controller && (paintPorts || paintLabels)) {
        const ToolSide in = toolSide(_controller, true);
        const ToolSide out = toolSide(_controller, false);
        if (_isExpanded) {
            for (const bool input : {true, false}) {
                const ToolSide& side = input ? in : out;
                const qsizetype other = input ? out.count() : in.count();
                const double x = input ? 0 : w;
                double y = (h - 22 * double(side.count())) / 2;
                qsizetype k = 0;
                if (side.trigger) {
                    if (paintPorts)
                        paintTrigger(painter, palette, side.trigger->hasLinks(), QPointF(x, y + 11), 1);
                    y += 22;
                    k = 1;
                }
                for (SystemViewIO* io : side.ios) {
                    if (paintLabels)
                        paintIOLabel(painter, palette, io, QPointF(x, y + 11), k < other ? w / 2 : w, false, 0);
                    if (paintPorts)
                        paintIO(painter, palette, io, QPointF(x, y + 11), 1);
                    y += 22;
                    ++k;
                }
            }
        } else if (!paintPorts) {
            qWarning() << "SystemViewToolInstance::defaultPaintInstance: tool is collapsed and we don't know where to "
                          "paint IOs labels";
        } else {
            for (const bool input : {true, false}) {
                const ToolSide& side = input ? in : out;
                const QPointF centre(input ? 0 : w, h / 2);
                if (side.count() == 1) {
                    if (side.trigger)
                        paintTrigger(painter, palette, side.trigger->hasLinks(), centre, 1);
                    else
                        paintIO(painter, palette, side.ios.first(), centre, 1);
                } else if (side.count() > 1) {
                    paintCollapsedIO(painter, palette, centre, 1);
                }
            }
        }
    }
    painter.restore();
}

QPointF SystemViewToolInstance::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    if (_controller && _controller->hasCustomPaint())
        return _controller->getPaintPositionOfTriggerOrIO(io);
    return defaultGetPaintPositionOfTriggerOrIO(io);
}

bool SystemViewToolInstance::isPaintedIOCollapsed(SystemViewIO* io) const
{
    if (_controller && _controller->hasCustomPaint())
        return _controller->isPaintedIOCollapsed(io);
    return defaultIsPaintedIOCollapsed(io);
}

bool SystemViewToolInstance::defaultIsPaintedIOCollapsed(SystemViewIO*) const
{
    return !_isExpanded;
}

QPointF SystemViewToolInstance::defaultGetPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    const bool input = io && io->isInput();
    const double x = input ? 0 : width();
    if (!io || !_controller || !_isExpanded)
        return {x, height() / 2};
    const ToolSide side = toolSide(_controller, input);
    const double top = (height() - 22 * double(side.count())) / 2 + 11;
    if (side.trigger && io == side.trigger)
        return {x, top};
    const qsizetype index = side.ios.indexOf(static_cast<SystemViewIO*>(io));
    if (index < 0 || io->isTrigger())
        return {x, height() / 2};
    return {x, top + 22 * double(index + (side.trigger ? 1 : 0))};
}

// --- Group tools --------------------------------------------------------------------------------

QPointF SystemViewGroupToolInstance::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    const bool input = io && io->isInput();
    const double x = input ? 0 : width();
    auto* systemViewIO = qobject_cast<SystemViewIO*>(io);
    if (!systemViewIO || !systemViewIO->isImplicit())
        return {x, height() / 2};
    const double top = contentTopMargin() + iosTopMargin();
    const qsizetype index = input ? implicitInputs().indexOf(systemViewIO) : implicitOutputs().indexOf(systemViewIO);
    return {x, top + 22 * double(index) + 11};
}

void SystemViewGroupToolInstance::_paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const
{
    if (_controller)
        _controller->paintInstanceBackground(painter, palette);
    else
        SystemViewBaseResizableGroupWithImplicitIOsInstance::_paintSelfBackground(painter, palette);
}

void SystemViewGroupToolInstance::_paintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette) const
{
    const double top = contentTopMargin() + iosTopMargin();
    for (const bool input : {true, false}) {
        double y = top;
        for (SystemViewIO* io : input ? implicitInputs() : implicitOutputs()) {
            if (!io)
                continue;
            paintIO(painter, palette, io, QPointF(input ? 0 : width(), y + 11), 1);
            y += 22;
        }
    }
}
