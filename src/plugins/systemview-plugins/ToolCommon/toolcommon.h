#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QUrl>

class ArbeloSystemViewToolPlugin;
class QPainter;
class SystemViewBaseIO;
class SystemViewThemePalette;

// What the tool plug-ins share: their constructor settings, impulsions, and the glyphs and texts
// of their export painting.
namespace ToolCommon {

// The settings a tool plug-in gives its bases (an empty text or URL leaves the base's default).
struct Settings
{
    bool inToolbar = true;
    unsigned int group = 1;
    int index = 0;
    const char* icon = nullptr;
    const char* name = nullptr;
    bool palette = false;
    bool lockable = false;
    const char* item = nullptr;
    const char* paletteItem = nullptr;
};

// Applies the settings in the plug-ins' order; the name is translated in `context`.
void applySettings(ArbeloSystemViewToolPlugin* plugin, const Settings& settings, const char* context);

// `io` held in place of what `held` held, the watch of its destruction (which tells `changed`)
// moved with it; the other connections stay with the IO they were made to. True when it changed.
template<typename Owner, typename IO>
bool holdWatched(Owner* owner, QPointer<IO>& held, IO* io, void (Owner::*changed)())
{
    if (io == held)
        return false;
    if (held)
        QObject::disconnect(held, &QObject::destroyed, owner, changed);
    held = io;
    if (io)
        QObject::connect(io, &QObject::destroyed, owner, changed);
    Q_EMIT(owner->*changed)();
    return true;
}

// One impulsion: an empty value without timestamp (nothing when the IO is missing).
void writeImpulsion(SystemViewBaseIO* io);

// The outline of one glyph of a font, and that outline filled with its bounding box centred on a
// point.
QPainterPath glyphPath(const QString& family, double pointSize, const QString& text, int weight = -1);
void fillCentred(QPainter& painter, QPainterPath path, const QPointF& centre, const QColor& colour);

// The round dark badge of the start and end tools: a disc of diameter 50 with its white label.
void paintLabelledDisc(QPainter& painter, const QPointF& centre, const QString& label);

// Colours shared by the tools' export painting.
inline const QColor DARK_BADGE(78, 81, 86);
inline const QColor UNLINKED(120, 125, 134);
inline const QColor SECONDARY_TEXT(159, 159, 159);
inline const QColor VALUE_BOX(45, 48, 55);

// A text for a view that renders what looks like HTML (a tooltip): such a text comes back as HTML
// showing its characters as they are; any other text unchanged.
QString asShownCharacters(const QString& text);

} // namespace ToolCommon
