#include "document/system/systemviewthemepalette.h"

#include <QtMath>
#include <algorithm>

SystemViewThemePalette::SystemViewThemePalette(QObject* parent)
    : QObject(parent)
{
    _isDark = true;
    _windowColor = QColor(28, 29, 38);
    _grey = QColor(120, 125, 134);
    _yellow = QColor(230, 190, 60);
    _cyan = QColor(60, 190, 210);
    _orange = QColor(240, 130, 50);
    _pink = QColor(230, 90, 160);
    _green = QColor(90, 190, 110);
    _blue = QColor(70, 130, 230);
    _red = QColor(220, 70, 70);
    _darkGrey = QColor(55, 57, 64);
    _textColor = QColor(220, 222, 226);
    _activeTextColor = QColor(255, 255, 255);
    _ioNumeric = QColor(70, 170, 230);
    _ioString = QColor(230, 120, 60);
    _ioImpulsion = QColor(200, 90, 200);
    _ioData = QColor(90, 190, 110);
    _ioUnknown = QColor(150, 150, 150);
    _ioTextColor = QColor(200, 202, 206);
    _missingIoTextColor = QColor(220, 70, 70);
    _ioTrigger = QColor(240, 200, 60);
    _triggerHollowedColor = QColor(28, 29, 38);
    _collapsedIOsFeedbackColor = QColor(150, 150, 150);
    _classAgentOnHeaderColor = QColor(60, 160, 90);
    _classBorderColor = QColor(120, 125, 134);
    _unzoomedAgentOnFeedbackColor = QColor(60, 160, 90);
    _unzoomedContainsOnAgentsFeedbackGreyColor = QColor(90, 94, 102);
    _toolDefaultFillColor = QColor(55, 57, 64);
    _linkNumericDefaultColor = _ioNumeric;
    _linkStringDefaultColor = _ioString;
    _linkImpulsionDefaultColor = _ioImpulsion;
    _linkDataDefaultColor = _ioData;
    _linkTriggerDefaultColor = _ioTrigger;
    _linkUnknownDefaultColor = _ioUnknown;
    _classFillOpacityAtFirstLevel = 0.25f;
    _classFillOpacityAtOtherLevels = 0.4f;
    _classDefaultHeaderOpacity = 0.6f;
    _classAgentOnShadowOpacity = 0.5f;
    _unzoomedContainsOnAgentsFeedbackOpacity = 0.5;
    _classBorderVisible = false;
    _toolIoTextColor = QColor(QStringLiteral("#ffffff"));
    _missingToolIoTextColor = QColor(QStringLiteral("#787d86"));
    _ioCheckColor = QColor(QStringLiteral("#1c1d26"));
    _ioAcceptDropFeedbackColor = QColor(QStringLiteral("#ffffff"));
    _triggerOnColor = QColor(QStringLiteral("#373940"));
    _activeSimulationGradientFeedbackColor = QColor(QStringLiteral("#ffffff"));
    _toolDefaultBorderColor = QColor(QStringLiteral("#787d86"));
    _toolHoveredBorderColor = QColor(QStringLiteral("#787d86"));
    _toolSelectedBorderColor = QColor(QStringLiteral("#ffffff"));
    _linkSelectionColor = QColor(QStringLiteral("#ffffff"));
    _linkNumericHighlightedColor = QColor(QStringLiteral("#ffbd00"));
    _linkStringHighlightedColor = QColor(QStringLiteral("#00e1b4"));
    _linkImpulsionHighlightedColor = QColor(QStringLiteral("#ffff2b"));
    _linkDataHighlightedColor = QColor(QStringLiteral("#ff1e13"));
    _linkTriggerHighlightedColor = QColor(QStringLiteral("#ffffff"));
    _linkUnknownHighlightedColor = QColor(QStringLiteral("#1c1d26"));
    _selectionColor = QColor(QStringLiteral("#ffffff"));
    _overlayIconColor = QColor(QStringLiteral("#ffffff"));
    _toolGhostFillColor = QColor(0x1c, 0x1d, 0x26);
    _toolGhostFillColor.setAlphaF(0.1f);
    for (int value = SystemDocumentColor::GREY; value <= SystemDocumentColor::DARK_GREY; ++value)
        _selectionFills.insert(value, themeColor(SystemDocumentColor::Value(value)).lighter(130));
}

void SystemViewThemePalette::_initData()
{
    if (_selectionFillsFromValues)
        return;
    _selectionFillsFromValues = true;
    for (int value = SystemDocumentColor::NONE; value <= SystemDocumentColor::DARK_GREY; ++value) {
        const auto element = SystemDocumentColor::Value(value);
        const QColor color = themeColor(element == SystemDocumentColor::NONE ? _noneReplacementValue() : element);
        _selectionFills.insert(value, alphaCompositing(_windowColor, color, _classFillOpacityAtFirstLevel));
    }
}

void SystemViewThemePalette::setSelectionFillColor(SystemDocumentColor::Value value, const QColor& color)
{
    _selectionFills.insert(value, color);
}

QColor SystemViewThemePalette::themeColor(SystemDocumentColor::Value value) const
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
    return {};
}

QColor SystemViewThemePalette::_transparentColor(SystemDocumentColor::Value value, float opacity) const
{
    if (value == SystemDocumentColor::NONE)
        return QColor(0, 0, 0, 0);
    QColor color = themeColor(value);
    if (qFuzzyCompare(opacity, 1.0f) || !color.isValid())
        return color;
    color.setAlphaF(std::clamp(opacity, 0.0f, 1.0f));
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
        if (value == SystemDocumentColor::NONE || (instanceIsAtFirstLevel && themeColor(value) == _windowColor))
            shadow = _noneReplacementValue();
        return _transparentColor(shadow, _classAgentOnShadowOpacity);
    }
    case SystemDocumentColorUsage::INSTANCE_UNZOOMED_AGENT_ON_FEEDBACK:
        return _unzoomedAgentOnFeedbackColor;
    case SystemDocumentColorUsage::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK:
        if (value == SystemDocumentColor::GREY && _unzoomedContainsOnAgentsFeedbackGreyColor.isValid())
            return _unzoomedContainsOnAgentsFeedbackGreyColor;
        return _transparentColor(value, float(_unzoomedContainsOnAgentsFeedbackOpacity));
    case SystemDocumentColorUsage::DEFAULT:
        break;
    }
    return themeColor(value);
}

QColor SystemViewThemePalette::alphaCompositing(const QColor& background, const QColor& foreground)
{
    return alphaCompositing(background, foreground, foreground.alphaF());
}

QColor SystemViewThemePalette::alphaCompositing(const QColor& background, const QColor& foreground, float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.00001f)
        return background;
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
    const QColor foreground = _transparentColor(value, opacity);
    return alphaCompositing(_windowColor, foreground, foreground.alphaF());
}
