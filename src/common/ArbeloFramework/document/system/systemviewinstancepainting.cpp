// Painting of system-view instances with a QPainter (the PDF and SVG exports): every instance
// paints itself in its own coordinates; groups paint their children and links in their content
// frame.
#include <QPainter>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewthemepalette.h"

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
    if (_instances.isEmpty())
        return;
    painter.save();
    _transformToContent(painter);
    for (SystemViewBaseInstance* child : instancesByZOrder(false)) {
        if (!child)
            continue;
        painter.save();
        child->renderToPainter(painter, palette);
        painter.restore();
    }
    painter.restore();
}

void SystemViewBaseResizableGroupInstance::_transformToContent(QPainter& painter) const
{
    painter.translate(_contentLeftMargin, _contentTopMargin);
    painter.scale(_contentScale, _contentScale);
}

// --- Root ---------------------------------------------------------------------------------------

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
