/*
 * Measures a system view's instance tree from its invisible top group and empties it. The extent
 * covers direct children only, while depth and zoom limit descend through nested groups. Nothing
 * is cached: each query walks the tree as it stands.
 */
#include "document/system/systemviewrootinstance.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

SystemViewRootInstance::SystemViewRootInstance()
    : SystemViewBaseGroupInstance(QStringLiteral("_"))
{
    forceUUID(QString());
    setposition(0, 0);
}

SystemViewRootInstance::~SystemViewRootInstance()
{
    _unsubscribeFromChildren();
}

void SystemViewRootInstance::clear()
{
    // Links first (behind and in front of the children), then the children, all of them: the
    // links leave the IOs' counts as they are.
    _deleteHeldLinks(true);
    _removeAllInstances(true);
}

QRectF SystemViewRootInstance::instancesBoundingBox() const
{
    const QList<SystemViewBaseInstance*> children = instances();
    if (children.isEmpty())
        return {0, 0, 0, 0};
    // NaN marks an edge as not yet set, so the first child supplies all four. Children at (10, 20)
    // sized 100 x 50 and at (-30, 40) sized 60 x 60 give (-30, 20, 140, 80).
    double left = std::nan("");
    double top = std::nan("");
    double right = std::nan("");
    double bottom = std::nan("");
    for (SystemViewBaseInstance* child : children) {
        if (!child)
            continue;
        const QRectF rect = child->geometry();
        left = std::isnan(left) ? rect.left() : std::min(left, rect.left());
        top = std::isnan(top) ? rect.top() : std::min(top, rect.top());
        right = std::isnan(right) ? rect.right() : std::max(right, rect.right());
        bottom = std::isnan(bottom) ? rect.bottom() : std::max(bottom, rect.bottom());
    }
    return {left, top, right - left, bottom - top};
}


qsizetype SystemViewRootInstance::maximumDepth() const
{
    QList<SystemViewBaseInstance*> level = instances();
    qsizetype depth = 0;
    // Each pass replaces a level by the children of its groups. A group holding one leaf counts 2;
    // an empty group adds no level.
    while (!level.isEmpty()) {
        QList<SystemViewBaseInstance*> next;
        for (SystemViewBaseInstance* instance : std::as_const(level)) {
            if (instance && instance->isGroup())
                next.append(static_cast<SystemViewBaseGroupInstance*>(instance)->instances());
        }
        level = next;
        ++depth;
    }
    return depth;
}

namespace {
// Content scales multiply on the way down: 0.5 inside 0.4 gives 0.2, hence a maximum zoom of 5.
// Groups without instances do not count, and the result never exceeds the scale passed in.
double _minEffectiveScale(const SystemViewBaseGroupInstance* group, double scale)
{
    Q_ASSERT(group);
    double smallest = scale;
    for (SystemViewBaseInstance* child : group->instances()) {
        auto* childGroup = qobject_cast<SystemViewBaseGroupInstance*>(child);
        if (childGroup && childGroup->hasInstances())
            smallest = std::min(smallest, _minEffectiveScale(childGroup, childGroup->contentScale() * scale));
    }
    return smallest;
}
} // namespace

double SystemViewRootInstance::maximumZoomLevel() const
{
    if (!hasInstances())
        return 1;
    const double scale = _minEffectiveScale(this, 1);
    // Keeps the division below from a zero or negative scale.
    if (scale < 0 || std::abs(scale) <= 1e-12) {
        qWarning() << "Something went wrong while computing maximum zoom level. Smallest effective scale is" << scale;
        return 1;
    }
    return 1 / scale;
}
