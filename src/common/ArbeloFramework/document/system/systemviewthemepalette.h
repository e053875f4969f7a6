#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QVariant>

#include "global/arbeloenums.h"
#include "properties/ZkPropertyHelpers.h"

// The theme colours of a system view diagram: one read-write property per role, as the live view
// and the painter-based renderer of exports read them. A new palette holds the dark theme; QML
// themes overwrite the roles they change.
class SystemViewThemePalette : public QObject
{
    Q_OBJECT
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
    ZK_QML_PROPERTY(QColor, ioTrigger)
    ZK_QML_PROPERTY(QColor, triggerHollowedColor)
    ZK_QML_PROPERTY(QColor, collapsedIOsFeedbackColor)
    ZK_QML_PROPERTY(QColor, classAgentOnHeaderColor)
    ZK_QML_PROPERTY(QColor, classBorderColor)
    ZK_QML_PROPERTY(QColor, unzoomedAgentOnFeedbackColor)
    ZK_QML_PROPERTY(QColor, unzoomedContainsOnAgentsFeedbackGreyColor)
    ZK_QML_PROPERTY(QColor, toolDefaultFillColor)
    ZK_QML_PROPERTY(QColor, linkNumericDefaultColor)
    ZK_QML_PROPERTY(QColor, linkStringDefaultColor)
    ZK_QML_PROPERTY(QColor, linkImpulsionDefaultColor)
    ZK_QML_PROPERTY(QColor, linkDataDefaultColor)
    ZK_QML_PROPERTY(QColor, linkTriggerDefaultColor)
    ZK_QML_PROPERTY(QColor, linkUnknownDefaultColor)
    ZK_QML_PROPERTY(float, classFillOpacityAtFirstLevel)
    ZK_QML_PROPERTY(float, classFillOpacityAtOtherLevels)
    ZK_QML_PROPERTY(float, classDefaultHeaderOpacity)
    ZK_QML_PROPERTY(float, classAgentOnShadowOpacity)
    ZK_QML_PROPERTY(double, unzoomedContainsOnAgentsFeedbackOpacity)
    ZK_QML_PROPERTY(bool, classBorderVisible)

public:
    explicit SystemViewThemePalette(QObject* parent = nullptr);

    // The theme colour of a document colour: transparent black for NONE, invalid outside GREY to
    // DARK_GREY.
    QColor themeColor(SystemDocumentColor::Value value) const;
    // The theme colour with its alpha replaced by the opacity (clamped to [0, 1]).
    QColor _transparentColor(SystemDocumentColor::Value value, float opacity) const;
    QColor colorWithOpacity(SystemDocumentColor::Value value, float opacity) const
    {
        return _transparentColor(value, opacity);
    }
    QColor selectionFillColor(SystemDocumentColor::Value value) const { return _selectionFills.value(value); }
    void setSelectionFillColor(SystemDocumentColor::Value value, const QColor& color);

    Q_INVOKABLE QColor instanceColorFor(bool instanceIsAtFirstLevel, SystemDocumentColor::Value value,
                                        SystemDocumentColorUsage::Value usage,
                                        const QVariant& extraQmlFlag = QVariant()) const;

private:
    QHash<int, QColor> _selectionFills;
};
