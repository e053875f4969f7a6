// QML singleton of the style runtime: colour helpers of the controls.
#pragma once

#include <QColor>
#include <QObject>

class QQmlEngine;
class QJSEngine;

class SketchUtils : public QObject
{
    Q_OBJECT
public:
    explicit SketchUtils(QObject* parent = nullptr);
    ~SketchUtils() override;

    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The colour with its alpha multiplied by `value`, clamped to [0, 1] (NaN counts as 0).
    Q_INVOKABLE QColor multiplyAlpha(const QColor& color, float value) const;
};
