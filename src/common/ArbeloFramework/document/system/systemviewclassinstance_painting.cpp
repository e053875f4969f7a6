// Painting of class instances with a QPainter (exports): body, header, icon, conflicts badge,
// running count, title and subtitle, IO labels, ports, triggers and the simulation time.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseresizablegroupwithimplicitiosinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "global/arbeloutils.h"
#include "ui/misc/iconfontprovider.h"

namespace {

// The inputs an instance shows: those it takes links on (an instance that takes none on its inputs,
// as a recorder, shows none, as its item in the window does).
QList<SystemViewIO*> shownInputs(const SystemViewClassInstance* instance, QList<SystemViewIO*> ios)
{
    // The list is passed by value, so the caller's list keeps its entries. Null entries stay in
    // and have to be skipped or removed by the callers.
    ios.removeIf([instance](SystemViewIO* io) { return io && !instance->acceptsLinksOn(io); });
    return ios;
}

// The bottom of the header is also the height at which the triggers are painted and at which
// defaultGetPaintPositionOfTriggerOrIO places the ends of their links.
constexpr double CLASS_HEADER_HEIGHT = 60;
constexpr double CLASS_CORNER_RADIUS = 5;
// The IO rows of a class instance without border IOs start this far below the content's top.
constexpr double CLASS_IOS_TOP_MARGIN = 8;

QFont classFont(const QString& family, double pointSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

const IconFontProvider& iconFontProvider()
{
    // Created once, on first use, by whichever thread paints first; the icon font (with the text
    // fonts) is then known to the font database.
    static const IconFontProvider provider = [] {
        // The fonts are registered before the provider is built. The background paints the icon
        // before any text, so the text fonts too are known by the time the title is measured.
        SystemViewExport::registerFonts();
        return IconFontProvider(QStringLiteral(":/resources/fonts/ombsystem-icons/config.json"), 16);
    }();
    return provider;
}

// The rows' top and the border IOs of an instance (none for kinds without border IOs).
struct ClassRows
{
    double top;
    QList<SystemViewIO*> implicitInputs;
    QList<SystemViewIO*> implicitOutputs;
};

// Labels, ports and link ends all take the start of their rows from here. A margin added in only
// one of those places would move them apart.
ClassRows classRows(const SystemViewClassInstance* instance)
{
    if (auto* group = dynamic_cast<const SystemViewBaseResizableGroupWithImplicitIOsInstance*>(instance))
        return {group->contentTopMargin() + group->iosTopMargin(), group->implicitInputs(), group->implicitOutputs()};
    return {instance->contentTopMargin() + CLASS_IOS_TOP_MARGIN, {}, {}};
}

// The ports of one side in the rows they are painted in, one row each: the class's IOs, the
// agent's, then the border IOs; of the inputs only those the instance takes links on.
QList<SystemViewIO*> paintedPorts(const SystemViewClassInstance* instance, bool input, const ClassRows& rows)
{
    // The order of the lists decides the row. The border IOs come last, so the labels, which are
    // painted without them, still stand beside the right ports.
    QList<SystemViewIO*> ports = input ? shownInputs(instance, instance->inputs() + instance->agentInputs() + rows.implicitInputs)
                                       : instance->outputs() + instance->agentOutputs() + rows.implicitOutputs;
    // Null entries take no row, just as the label loop skips them without moving down.
    ports.removeAll(nullptr);
    return ports;
}
} // namespace

QString SystemViewClassInstance::iconGlyphName(SystemDocumentIcon::Value icon)
{
    // The table is built at the first call and then shared. An icon's number is the start of its
    // group plus its position in the array: 3 is iconStar, 1001 is iconActor and 10004 is
    // iconMqtt.
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        const char* general[] = {"iconAlarm",   "iconFlag",     "iconUser",     "iconStar",       "iconNetwork",
                                 "iconRound-Star", "iconRefresh", "iconFolder", "iconStorage",    "iconFile",
                                 "iconRound-Check", "iconComputer", "iconHome", "iconEngine",     "iconConvert",
                                 "iconBoard",   "iconWarning",  "iconQuestion", "iconUser2",      "iconLeft",
                                 "iconLRight",  "iconUp",       "iconDown",     "iconDatabase",   "iconCrosshair"};
        // The three loop limits must match the lengths of their arrays. New names belong at the
        // end of a group: documents store the icon as a number, and a name inserted in the middle
        // would shift the glyphs of those after it.
        for (int i = 0; i < 25; ++i)
            table.insert(i, QString::fromLatin1(general[i]));
        const char* modelling[] = {"iconOperationalEntity", "iconActor", "iconSystemComponent", "iconLogicalComponent",
                                   "iconPhysicalStructure", "iconEpbsStructure", "iconOperationalActivity",
                                   "iconSystemFunction", "iconLogicalFunction", "iconPhysicalFunction",
                                   "iconOperationalCapability", "iconMission", "iconCapability",
                                   "iconCapabilityRealization", "iconInterface", "iconDiagram",
                                   "iconFunctionalChain", "iconPhysicalLink", "iconScenario"};
        for (int i = 0; i < 19; ++i)
            table.insert(1000 + i, QString::fromLatin1(modelling[i]));
        const char* suite[] = {"iconOmbData", "iconOmbNetwork", "iconRecord",      "iconKafka",
                               "iconMqtt",    "iconProxy",      "iconTopics",      "iconOmb",
                               "iconRequirement", "iconScript", "iconFMI",         "iconZenoh"};
        for (int i = 0; i < 12; ++i)
            table.insert(10000 + i, QString::fromLatin1(suite[i]));
        return table;
    }();
    // A number outside the three groups, such as 25 or 1019, gets the general class glyph.
    return names.value(int(icon), QStringLiteral("iconClass"));
}

void SystemViewClassInstance::_paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const
{
    defaultPaintSelfBackground(painter, palette, true);
}

void SystemViewClassInstance::_paintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette) const
{
    defaultPaintSelfForeground(painter, palette, true, true);
}

// Paints from back to front: body, header, border, icon, badges, texts and labels. The origin is
// the top left corner of the instance. Without paintLabels the IO labels are left out and the rest
// is painted as usual.
void SystemViewClassInstance::defaultPaintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette,
                                                         bool paintLabels) const
{
    const double w = width();
    const double h = height();
    const SystemDocumentColor::Value c = color();
    const bool running = agentIsRunning();
    // Paired with the restore at the end, so pen, brush, font and render hint do not leak into
    // what is painted next. A return added in between would have to restore as well.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Body and header.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.instanceColorFor(isAtFirstLevel(), c, SystemDocumentColorUsage::INSTANCE_DEFAULT_FILL));
    painter.drawRoundedRect(QRectF(0, 0, w, h), CLASS_CORNER_RADIUS, CLASS_CORNER_RADIUS, Qt::AbsoluteSize);
    const QColor header = palette.instanceColorFor(isAtFirstLevel(), c, SystemDocumentColorUsage::INSTANCE_DEFAULT_HEADER);
    if (isAgent()) {
        // An agent has a filled header, rounded at the top like the body and in another colour
        // while it runs. Other instances get just a line at the bottom of the header.
        painter.fillPath(ArbeloUtils::roundedRectangleTopSideOnly(QRectF(0, 0, w, CLASS_HEADER_HEIGHT), CLASS_CORNER_RADIUS),
                         running ? palette.classAgentOnHeaderColor() : header);
    } else {
        // Flat caps end the line exactly at 0 and w; square caps would make it stick out of the
        // body by half its width on both sides.
        painter.setPen(QPen(header, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(0, CLASS_HEADER_HEIGHT), QPointF(w, CLASS_HEADER_HEIGHT));
    }
    if (palette.classBorderVisible()) {
        painter.setPen(QPen(palette.classBorderColor(), 1));
        // Without this the brush of the body would still be set and the border's rectangle would
        // paint over the header.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0, 0, w, h), CLASS_CORNER_RADIUS, CLASS_CORNER_RADIUS);
    }
    const QColor textColor = running ? palette.activeTextColor() : palette.textColor();

    // Icon.
    const QString glyphName = iconGlyphName(icon());
    QString glyph = iconFontProvider().getText(glyphName);
    // A glyph missing from the font is logged and replaced by an empty text, so the rest of the
    // instance is still painted.
    if (glyph.isNull()) {
        qWarning() << "Icon" << glyphName << "not found in ombsystem-icons font";
        glyph = QString();
    }
    QFont iconFont(QStringLiteral("ombsystem-icons"));
    iconFont.setPointSize(16);
    painter.setFont(iconFont);
    painter.setPen(textColor);
    painter.drawText(QRectF(14, 10, 16, 16), Qt::AlignCenter, glyph);

    // Conflicts and running count.
    double titleReserve = 12;
    // The conflicts badge starts 34 from the right edge, and the title then ends 38 from it, which
    // leaves a gap of 4. With a width of 200 the title runs from 36 to 162 and the badge starts at
    // 166; without a badge the title may go on to 188.
    if (hasConflicts()) {
        ArbeloUtils::paintSVG(painter, QStringLiteral(":/resources/svg/icon/warning-agent-1.svg"), QRectF(w - 34, 11, 20, 18));
        titleReserve = 38;
    }
    double subtitleReserve = 12;
    const qsizetype runningCount = numberOfRunningInstances();
    // The count is shown from 1 upwards while the agent runs. Its frame starts at w - 36 and the
    // subtitle ends at w - 40, again a gap of 4.
    if (running && runningCount >= 1) {
        // The frame works on a copy of the text colour at 40 % opacity (102 of 255), so the number
        // itself stays opaque.
        QColor frame = textColor;
        frame.setAlpha(102);
        painter.setPen(QPen(frame, 1));
        painter.setBrush(Qt::NoBrush);
        const QRectF badge(w - 36, 30, 24, 20);
        painter.drawRoundedRect(badge, 3, 3);
        painter.setFont(classFont(QStringLiteral("Asap Condensed"), 16, QFont::Bold));
        painter.setPen(textColor);
        painter.drawText(badge, Qt::AlignCenter, QString::number(runningCount));
        subtitleReserve = 40;
    }

    // Title and subtitle.
    const QString className = classObject() ? classObject()->name() : QStringLiteral("N/A");
    // An instance named "Pump 1" of the class "Pump" shows "Pump 1" with "Pump" below it. Without
    // a name, or with the name "Pump", only the title "Pump" appears, so the class name is not
    // painted twice.
    const QString title = name().isEmpty() ? className : name();
    const QString subtitle = !name().isEmpty() && name() != className ? className : QString();
    painter.setPen(textColor);
    if (!title.isEmpty()) {
        const QFont font = classFont(QStringLiteral("Asap Condensed"), 20, QFont::DemiBold);
        painter.setFont(font);
        // On a narrow instance the box can get a negative width: 60 wide with a conflicts badge
        // gives 60 - 36 - 38 = -14. The limit of 0 keeps that value out of the shortening. The
        // metrics use the painter's device, so the text is measured at the resolution it is
        // painted in.
        const QRectF box(36, 6, w - 36 - titleReserve, 54);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(font, painter.device()).elidedText(title, Qt::ElideRight, std::max(0.0, box.width())));
    }
    if (!subtitle.isEmpty()) {
        const QFont font = classFont(QStringLiteral("Asap Condensed"), 16, QFont::DemiBold);
        painter.setFont(font);
        const QRectF box(14, 29, w - 14 - subtitleReserve, 31);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(font, painter.device()).elidedText(subtitle, Qt::ElideRight, std::max(0.0, box.width())));
    }

    // IO labels: half the width when the other side has an IO in the same row.
    if (paintLabels) {
        const double top = classRows(this).top;
        const QList<SystemViewIO*> ins = shownInputs(this, inputs() + agentInputs());
        const QList<SystemViewIO*> outs = outputs() + agentOutputs();
        for (const bool input : {true, false}) {
            const QList<SystemViewIO*>& side = input ? ins : outs;
            // With three inputs, one output and a width of 200, the first input's label and the
            // output's get 100 each, and the two other inputs may use the full 200.
            const qsizetype other = input ? outs.size() : ins.size();
            double y = top;
            qsizetype k = 0;
            for (SystemViewIO* io : side) {
                if (!io)
                    continue;
                // A row is 22 high and the label is placed at its middle, 11 below the top, which
                // is also where the port of that row is painted.
                paintIOLabel(painter, palette, io, QPointF(input ? 0 : w, y + 11), k < other ? w / 2 : w, running, 0);
                y += 22;
                ++k;
            }
        }
    }
    painter.restore();
}

// Painted over the background: triggers on the bottom line of the header, ports on the two side
// edges, then the simulation time. The two flags govern triggers and ports only; the simulation
// time depends on the links of the triggers alone.
void SystemViewClassInstance::defaultPaintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette,
                                                         bool paintTriggers, bool paintPorts) const
{
    const double w = width();
    if (paintTriggers) {
        // A trigger is painted only while it has links, the incoming one on the left edge and the
        // outgoing one on the right.
        if (triggerIn() && triggerIn()->hasLinks())
            paintTrigger(painter, palette, true, QPointF(0, CLASS_HEADER_HEIGHT), 1);
        if (triggerOut() && triggerOut()->hasLinks())
            paintTrigger(painter, palette, true, QPointF(w, CLASS_HEADER_HEIGHT), 1);
    }
    if (paintPorts) {
        const ClassRows rows = classRows(this);
        for (const bool input : {true, false}) {
            double y = rows.top;
            // The same list gives defaultGetPaintPositionOfTriggerOrIO its rows, so links end at
            // the painted ports. Filtering or reordering here alone would separate them.
            for (SystemViewIO* io : paintedPorts(this, input, rows)) {
                paintIO(painter, palette, io, QPointF(input ? 0 : w, y + 11), 1);
                y += 22;
            }
        }
    }
    // The simulation time, when the triggers drive a simulation of this instance.
    if (triggerIn() && triggerOut() && triggerIn()->hasLinks()
        && !(triggerIn()->isLinkedToDescendant() && triggerOut()->isLinkedToDescendant())) {
        // Reached when the incoming trigger has links, unless both triggers are linked to a
        // descendant. The outgoing trigger must exist but needs no links.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The box is centred and reaches from 49 to 69, across the bottom of the header at 60.
        // With a width of 300 it runs from 100 to 200, and the text has a margin of 5 on either
        // side.
        const QRectF box((w - 100) / 2, 49, 100, 20);
        painter.setPen(QPen(QColor(55, 57, 64, 153), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(28, 29, 38));
        painter.drawRoundedRect(box, 2, 2);
        painter.setFont(classFont(QStringLiteral("JetBrains Mono"), 12, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(box.left() + 5, 49, 90, 20), Qt::AlignCenter, simulationDurationStr());
        painter.restore();
    }
}

QPointF SystemViewClassInstance::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    return defaultGetPaintPositionOfTriggerOrIO(io);
}

// Tells where a link meets the instance, in the coordinates used for painting. Its numbers have to
// follow defaultPaintSelfForeground: inputs at x = 0, outputs at the full width, triggers at the
// bottom of the header and IOs in the middle of their row.
QPointF SystemViewClassInstance::defaultGetPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    if (!io)
        return {};
    const bool input = io->isInput();
    const double x = input ? 0 : width();
    if (io->isTrigger())
        return {x, CLASS_HEADER_HEIGHT};
    auto* systemViewIO = qobject_cast<SystemViewIO*>(io);
    Q_ASSERT_X(systemViewIO, "defaultGetPaintPositionOfTriggerOrIO", "a port that is not a trigger is a SystemViewIO");
    // In a build without assertions a port of an unexpected kind gets the middle of its side
    // instead of a row.
    if (!systemViewIO)
        return {x, height() / 2};
    const ClassRows rows = classRows(this);
    // The row it is painted in; an input the instance takes no link on is not painted, and keeps
    // the row of its place in the lists.
    qsizetype row = paintedPorts(this, input, rows).indexOf(systemViewIO);
    // With the rows starting at 80, the port in row 2 lies at 80 + 44 + 11 = 135.
    if (row >= 0)
        return {x, rows.top + 22 * double(row) + 11};
    // From here on the row is counted over the unfiltered lists in the order of painting: own IOs,
    // the agent's, then the border IOs. With two own inputs and one of the agent, the first border
    // input gets row 3. The result can fall on the row of a painted port, as hidden inputs are
    // counted here.
    const QList<SystemViewIO*> own = input ? inputs() : outputs();
    const QList<SystemViewIO*> agent = input ? agentInputs() : agentOutputs();
    // An IO that is not a border IO and is in neither list keeps this first row.
    row = 0;
    if (systemViewIO->isImplicit()) {
        row = own.size() + agent.size() + (input ? rows.implicitInputs : rows.implicitOutputs).indexOf(systemViewIO);
    } else if (agent.contains(systemViewIO)) {
        row = agent.indexOf(systemViewIO) + own.size();
    } else if (own.contains(systemViewIO)) {
        row = own.indexOf(systemViewIO);
    }
    return {x, rows.top + 22 * double(row) + 11};
}
