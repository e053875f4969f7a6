/*
 * Turns the palette's base colours into the colour an instance needs for a given usage, such as
 * fill, header, border or shadow. Most usages apply an opacity to a base colour and leave the
 * blending to the painter. Selection fills are instead blended over the window colour ahead of
 * time and kept in a table. That table is either set entry by entry or filled by _initData(),
 * which needs the base colours and the window colour to be in place.
 */
#include "document/system/systemviewthemepalette.h"

#include <QMetaProperty>
#include <QtMath>
#include <algorithm>

SystemViewThemePalette::SystemViewThemePalette(QObject* parent)
    : QObject(parent)
{
    // Every colour starts unset: a palette is given its values where it is declared (the theme).
    _isDark = true;
    _classFillOpacityAtFirstLevel = 0.15f;
    _classFillOpacityAtOtherLevels = 0.15f;
    _classDefaultHeaderOpacity = 0.2f;
    _classAgentOnShadowOpacity = 0.5f;
    _unzoomedContainsOnAgentsFeedbackOpacity = 0.0;
    _classBorderVisible = false;
}

void SystemViewThemePalette::_initData()
{
    // One entry set through setSelectionFillColor() is enough to stop the computation of all the
    // others. A second call does nothing either, so colours changed after the first do not reach
    // the table.
    if (!_selectionFills.isEmpty())
        return;
    // Walks the enum by number: a colour added outside the range from NONE to DARK_GREY would get
    // no selection fill.
    for (int value = SystemDocumentColor::NONE; value <= SystemDocumentColor::DARK_GREY; ++value) {
        const auto element = SystemDocumentColor::Value(value);
        // NONE is transparent black, and the blend below takes its weight from the opacity passed,
        // not from the colour's alpha. Without the replacement, NONE would darken the window
        // colour.
        const QColor color = _rawColor(element == SystemDocumentColor::NONE ? _noneReplacementValue() : element);
        _selectionFills.insert(value, alphaCompositing(_windowColor, color, _classFillOpacityAtFirstLevel));
    }
}

void SystemViewThemePalette::setSelectionFillColor(SystemDocumentColor::Value value, const QColor& color)
{
    _selectionFills.insert(value, color);
}

QColor SystemViewThemePalette::_rawColor(SystemDocumentColor::Value value) const
{
    switch (value) {
    case SystemDocumentColor::NONE:
        return QColor(0, 0, 0, 0);
    case SystemDocumentColor::GREY:
        return _grey;
    case SystemDocumentColor::YELLOW:
        return _yellow;
    case SystemDocumentColor::CYAN:
        return _cyan;
    case SystemDocumentColor::ORANGE:
        return _orange;
    case SystemDocumentColor::PINK:
        return _pink;
    case SystemDocumentColor::GREEN:
        return _green;
    case SystemDocumentColor::BLUE:
        return _blue;
    case SystemDocumentColor::RED:
        return _red;
    case SystemDocumentColor::DARK_GREY:
        return _darkGrey;
    }
    // Reached only by a number outside the enum; the result is an invalid colour.
    return {};
}

QColor SystemViewThemePalette::_transparentColor(SystemDocumentColor::Value value, float opacity) const
{
    if (value == SystemDocumentColor::NONE)
        return QColor(0, 0, 0, 0);
    QColor color = _rawColor(value);
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    // At full opacity the colour keeps its own alpha. Below that the opacity replaces the alpha
    // and does not multiply it: alpha 0.5 with opacity 0.2 gives 0.2.
    if (qFuzzyCompare(opacity, 1.0f) || !color.isValid())
        return color;
    color.setAlphaF(opacity);
    return color;
}

QColor SystemViewThemePalette::instanceColorFor(bool instanceIsAtFirstLevel, SystemDocumentColor::Value value,
                                                SystemDocumentColorUsage::Value usage, const QVariant&) const
{
    switch (usage) {
    case SystemDocumentColorUsage::INSTANCE_DEFAULT_FILL:
        return _transparentColor(value, instanceIsAtFirstLevel ? _classFillOpacityAtFirstLevel
                                                               : _classFillOpacityAtOtherLevels);
    case SystemDocumentColorUsage::INSTANCE_SELECTION_FILL:
        // A value missing from the table gives an invalid colour.
        return _selectionFills.value(value);
    case SystemDocumentColorUsage::INSTANCE_DEFAULT_HEADER:
        return _transparentColor(value, _classDefaultHeaderOpacity);
    case SystemDocumentColorUsage::INSTANCE_AGENT_ON_HEADER:
        return _classAgentOnHeaderColor;
    case SystemDocumentColorUsage::INSTANCE_BORDER:
        return _classBorderColor;
    case SystemDocumentColorUsage::INSTANCE_AGENT_ON_SHADOW: {
        // A shadow the colour of the window would not show.
        SystemDocumentColor::Value shadow = value;
        // The comparison with the window colour applies at the first level only; deeper instances
        // keep their colour even when it equals the window's. NONE is replaced at every level.
        if (value == SystemDocumentColor::NONE || (instanceIsAtFirstLevel && _rawColor(value) == _windowColor))
            shadow = _noneReplacementValue();
        return _transparentColor(shadow, _classAgentOnShadowOpacity);
    }
    case SystemDocumentColorUsage::INSTANCE_UNZOOMED_AGENT_ON_FEEDBACK:
        return _unzoomedAgentOnFeedbackColor;
    case SystemDocumentColorUsage::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK:
        // Grey may have a colour of its own, used as it is, without the opacity; while that is
        // unset, grey is treated like the others.
        if (value == SystemDocumentColor::GREY && _unzoomedContainsOnAgentsFeedbackGreyColor.isValid())
            return _unzoomedContainsOnAgentsFeedbackGreyColor;
        return _transparentColor(value, float(_unzoomedContainsOnAgentsFeedbackOpacity));
    case SystemDocumentColorUsage::DEFAULT:
        // The plain base colour, with no opacity applied.
        break;
    }
    return _rawColor(value);
}

QColor SystemViewThemePalette::alphaCompositing(const QColor& background, const QColor& foreground)
{
    return alphaCompositing(background, foreground, foreground.alphaF());
}

// Lays the foreground over the background with the given weight, ignoring the foreground's own
// alpha in the mix. Black over opaque white at 0.15 gives channels of 0.85. The resulting alpha
// combines both: a background of 0.5 with a weight of 0.2 gives 1 - 0.5 * 0.8 = 0.6, and an opaque
// background stays opaque.
QColor SystemViewThemePalette::alphaCompositing(const QColor& background, const QColor& foreground, float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.00001f)
        return background;
    // Here the foreground is returned whole, its own alpha included.
    if (qFuzzyCompare(alpha, 1.0f))
        return foreground;
    const auto mix = [alpha](float b, float f) { return b * (1 - alpha) + f * alpha; };
    return QColor::fromRgbF(mix(background.redF(), foreground.redF()), mix(background.greenF(), foreground.greenF()),
                            mix(background.blueF(), foreground.blueF()), 1 - (1 - background.alphaF()) * (1 - alpha));
}

QColor SystemViewThemePalette::alphaCompositingWithBackground(SystemDocumentColor::Value value, float opacity,
                                                              const QVariant& extraQmlFlag) const
{
    Q_UNUSED(extraQmlFlag)
    if (value == SystemDocumentColor::NONE)
        value = _noneReplacementValue();
    // The opacity travels as the foreground's alpha and becomes the blending weight: 0.3 mixes 30%
    // of the colour into the window colour.
    const QColor foreground = _transparentColor(value, opacity);
    return alphaCompositing(_windowColor, foreground, foreground.alphaF());
}
