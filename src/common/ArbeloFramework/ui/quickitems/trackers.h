#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>

// Whether Space is held down in the item's window (not while Space is typed into a text field,
// nor inside an instance's own view). Sees the window's events before delivery, never stops one.
class KeyboardTracker : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool spacePressed READ spacePressed NOTIFY spacePressedChanged)

public:
    explicit KeyboardTracker(QQuickItem* parent = nullptr);
    ~KeyboardTracker() override;

    bool spacePressed() const { return _spacePressed; }

Q_SIGNALS:
    void spacePressedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setSpacePressed(bool value);

    bool _spacePressed = false;
};

// Whether the pointer is over the item's window, where (global and scene positions), and whether
// the right button is down. Never stops an event.
class MouseTracker : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool containsMouse READ containsMouse NOTIFY containsMouseChanged)
    Q_PROPERTY(QPointF globalPosition READ globalPosition NOTIFY globalPositionChanged)
    Q_PROPERTY(QPointF scenePosition READ scenePosition NOTIFY scenePositionChanged)
    Q_PROPERTY(bool rightClickPressed READ rightClickPressed NOTIFY rightClickPressedChanged)

public:
    explicit MouseTracker(QQuickItem* parent = nullptr);
    ~MouseTracker() override;

    bool containsMouse() const { return _containsMouse; }
    QPointF globalPosition() const { return _globalPosition; }
    QPointF scenePosition() const { return _scenePosition; }
    bool rightClickPressed() const { return _rightClickPressed; }

Q_SIGNALS:
    void containsMouseChanged();
    void globalPositionChanged();
    void scenePositionChanged();
    void rightClickPressedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _containsMouse = false;
    QPointF _globalPosition;
    QPointF _scenePosition;
    bool _rightClickPressed = false;
};

// Reports every press on its surface, with the keyboard modifiers, and lets it go on to the items
// below.
class PressArea : public QQuickItem
{
    Q_OBJECT

public:
    explicit PressArea(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void pressed(Qt::KeyboardModifiers modfiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
};

// Reports presses that land on any of its descendants without stealing them, and, on the next
// turn of the event loop, whether the press belongs to this area (innerPressAccepted) rather
// than to a nested one.
class DetectInnerPressArea : public QQuickItem
{
    Q_OBJECT

public:
    explicit DetectInnerPressArea(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void innerPressDetected(Qt::KeyboardModifiers modfiers);
    void innerPressAccepted(Qt::KeyboardModifiers modifiers);
    void checkLastPressEvent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private Q_SLOTS:
    void _onCheckLastPressEvent();
    void _onLastPressEventTargetDestroyed();

private:
    void _handlePressEvent(Qt::KeyboardModifiers modifiers);
    void _reset();

    QQuickItem* _lastPressTarget = nullptr;
    QMetaObject::Connection _targetConnection;
    // The last press, known again by its address, time and place while it is delivered.
    const QEvent* _lastPressEvent = nullptr;
    quint64 _lastPressTimestamp = 0;
    QPointF _lastPressPosition;
    Qt::KeyboardModifiers _lastPressModifiers;
    bool _pressReachedSelf = false;
};
