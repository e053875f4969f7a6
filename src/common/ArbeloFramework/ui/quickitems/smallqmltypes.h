#pragma once

#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QQmlParserStatus>
#include <QTimer>

#include <QtQuick/private/qquickfocusscope_p.h>

// A focus scope that announces moves of its position (not changes of its size alone).
class CustomFocusScope : public QQuickFocusScope
{
    Q_OBJECT

public:
    explicit CustomFocusScope(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void positionChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

// A double validator that takes a comma as the decimal mark: each "," of the input becomes "."
// before the base validator judges it (the caller's text changes too).
class CustomDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
    Q_PROPERTY(bool replaceCommaByDot READ replaceCommaByDot WRITE setreplaceCommaByDot NOTIFY replaceCommaByDotChanged)

public:
    explicit CustomDoubleValidator(QObject* parent = nullptr);

    bool replaceCommaByDot() const { return _replaceCommaByDot; }
    void setreplaceCommaByDot(bool value);

    QValidator::State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    void replaceCommaByDotChanged();

private:
    bool _replaceCommaByDot = true;
};

// At most one triggered() per delay window for a stream of throttle() requests: the first
// request of a quiet period triggers at once, the others of its window once when it ends.
// Requests made before the component is complete collapse into one trigger at completion.
class Throttle : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)

public:
    explicit Throttle(QObject* parent = nullptr);
    ~Throttle() override;

    int delay() const { return _delay; }
    void setdelay(int value);

    Q_INVOKABLE void throttle();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void delayChanged();
    void triggered();

private:
    void _maybeEmitTriggered();
    void _emitTriggered();

    int _delay = 17;
    QTimer _timer;
    QElapsedTimer _sinceLastTrigger;
    bool _componentComplete = false;
    bool _pendingTrigger = false;
};
