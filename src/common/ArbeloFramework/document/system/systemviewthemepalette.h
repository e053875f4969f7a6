#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>

#include "global/arbeloenums.h"
#include "properties/ZkPropertyHelpers.h"

// The theme colours of a system view diagram: one read-write property per role, as the live view
// and the painter-based renderer of exports read them. A new palette has no colours (each is
// invalid) and its opacities' defaults; the system view theme declares the dark and the light
// palette with all their values.
class SystemViewThemePalette : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    ZK_QML_PROPERTY(bool, isDark)
    ZK_QML_PROPERTY(QColor, windowColor)
    ZK_QML_PROPERTY(QColor, grey)
    ZK_QML_PROPERTY(QColor, yellow)
    ZK_QML_PROPERTY(QColor, cyan)
    ZK_QML_PROPERTY(QColor, orange)
    ZK_QML_PROPERTY(QColor, pink)
    ZK_QML_PROPERTY(QColor, green)
    ZK_QML_PROPERTY(QColor, blue)
    ZK_QML_PROPERTY(QColor, red)
    ZK_QML_PROPERTY(QColor, darkGrey)
    ZK_QML_PROPERTY(QColor, textColor)
    ZK_QML_PROPERTY(QColor, activeTextColor)
    ZK_QML_PROPERTY(QColor, ioNumeric)
    ZK_QML_PROPERTY(QColor, ioString)
    ZK_QML_PROPERTY(QColor, ioImpulsion)
    ZK_QML_PROPERTY(QColor, ioData)
    ZK_QML_PROPERTY(QColor, ioUnknown)
    ZK_QML_PROPERTY(QColor, ioTextColor)
    ZK_QML_PROPERTY(QColor, missingIoTextColor)
    ZK_QML_PROPERTY(QColor, toolIoTextColor)
    ZK_QML_PROPERTY(QColor, missingToolIoTextColor)
    ZK_QML_PROPERTY(QColor, ioCheckColor)
    ZK_QML_PROPERTY(QColor, ioAcceptDropFeedbackColor)
    ZK_QML_PROPERTY(QColor, ioTrigger)
    ZK_QML_PROPERTY(QColor, triggerOnColor)
    ZK_QML_PROPERTY(QColor, triggerHollowedColor)
    ZK_QML_PROPERTY(QColor, collapsedIOsFeedbackColor)
    ZK_QML_PROPERTY(float, classFillOpacityAtFirstLevel)
    ZK_QML_PROPERTY(float, classFillOpacityAtOtherLevels)
    ZK_QML_PROPERTY(float, classDefaultHeaderOpacity)
    ZK_QML_PROPERTY(QColor, classAgentOnHeaderColor)
    ZK_QML_PROPERTY(bool, classBorderVisible)
    ZK_QML_PROPERTY(QColor, classBorderColor)
    ZK_QML_PROPERTY(float, classAgentOnShadowOpacity)
    ZK_QML_PROPERTY(QColor, unzoomedAgentOnFeedbackColor)
    ZK_QML_PROPERTY(double, unzoomedContainsOnAgentsFeedbackOpacity)
    ZK_QML_PROPERTY(QColor, unzoomedContainsOnAgentsFeedbackGreyColor)
    ZK_QML_PROPERTY(QColor, activeSimulationGradientFeedbackColor)
    ZK_QML_PROPERTY(QColor, toolGhostFillColor)
    ZK_QML_PROPERTY(QColor, toolDefaultFillColor)
    ZK_QML_PROPERTY(QColor, toolDefaultBorderColor)
    ZK_QML_PROPERTY(QColor, toolHoveredBorderColor)
    ZK_QML_PROPERTY(QColor, toolSelectedBorderColor)
    ZK_QML_PROPERTY(QColor, linkSelectionColor)
    ZK_QML_PROPERTY(QColor, linkNumericDefaultColor)
    ZK_QML_PROPERTY(QColor, linkStringDefaultColor)
    ZK_QML_PROPERTY(QColor, linkImpulsionDefaultColor)
    ZK_QML_PROPERTY(QColor, linkDataDefaultColor)
    ZK_QML_PROPERTY(QColor, linkTriggerDefaultColor)
    ZK_QML_PROPERTY(QColor, linkUnknownDefaultColor)
    ZK_QML_PROPERTY(QColor, linkNumericHighlightedColor)
    ZK_QML_PROPERTY(QColor, linkStringHighlightedColor)
    ZK_QML_PROPERTY(QColor, linkImpulsionHighlightedColor)
    ZK_QML_PROPERTY(QColor, linkDataHighlightedColor)
    ZK_QML_PROPERTY(QColor, linkTriggerHighlightedColor)
    ZK_QML_PROPERTY(QColor, linkUnknownHighlightedColor)
    ZK_QML_PROPERTY(QColor, selectionColor)
    ZK_QML_PROPERTY(QColor, overlayIconColor)

public:
    explicit SystemViewThemePalette(QObject* parent = nullptr);

    Q_INVOKABLE QColor colorWithOpacity(SystemDocumentColor::Value value, float opacity,
                                        const QVariant& extraQmlFlag = QVariant()) const
    {
        Q_UNUSED(extraQmlFlag)
        return _transparentColor(value, opacity);
    }
    QColor selectionFillColor(SystemDocumentColor::Value value) const { return _selectionFills.value(value); }
    void setSelectionFillColor(SystemDocumentColor::Value value, const QColor& color);

    // The element colour of a document colour (see _rawColor).
    Q_INVOKABLE QColor rawColor(SystemDocumentColor::Value value, const QVariant& extraQmlFlag = QVariant()) const
    {
        Q_UNUSED(extraQmlFlag)
        return _rawColor(value);
    }
    // The element colour at that opacity composited over the window colour (NONE counts as grey in
    // a dark palette, dark grey in a light one).
    Q_INVOKABLE QColor alphaCompositingWithBackground(SystemDocumentColor::Value value, float opacity,
                                                      const QVariant& extraQmlFlag = QVariant()) const;
    // The foreground at alpha (clamped to [0, 1]; the foreground's own alpha when left out) over
    // the background.
    static QColor alphaCompositing(const QColor& background, const QColor& foreground);
    static QColor alphaCompositing(const QColor& background, const QColor& foreground, float alpha);

    // The tools' fill laid on the window's colour: as the fill looks on the window, but opaque, so
    // that a tool's body hides what lies under it (the light theme's fill is a faint tint).
    QColor toolBodyColor() const { return alphaCompositing(_windowColor, _toolDefaultFillColor); }

    Q_INVOKABLE QColor instanceColorFor(bool instanceIsAtFirstLevel, SystemDocumentColor::Value value,
                                        SystemDocumentColorUsage::Value usage,
                                        const QVariant& extraQmlFlag = QVariant()) const;

    void classBegin() override {}

Q_SIGNALS:

public:
    // A palette declared in QML computes its selection fills from its own values, once.
    void componentComplete() override { _initData(); }

private:
    // The theme colour of a document colour: transparent black for NONE, invalid outside GREY to
    // DARK_GREY.
    QColor _rawColor(SystemDocumentColor::Value value) const;
    // The theme colour with its alpha replaced by the opacity (clamped to [0, 1]).
    QColor _transparentColor(SystemDocumentColor::Value value, float opacity) const;
    // What NONE stands for where a colour must show: grey on a dark window, dark grey on a light one.
    SystemDocumentColor::Value _noneReplacementValue() const
    {
        return _isDark ? SystemDocumentColor::GREY : SystemDocumentColor::DARK_GREY;
    }
    void _initData();

    QHash<int, QColor> _selectionFills;
};
