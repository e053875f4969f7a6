#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>

// Sees every press and release aimed at any of its descendants without taking it from them,
// and reports it as "inner" press and release signals: the started signal at once, the ended
// signal (queued) after the event was delivered. While an event is handled it also tells the
// scene position, the first item that got the event and facts about the item that had the
// keyboard focus. Presses and releases that reach the area itself give both signals at once
// and are consumed unless `propagateEvents` is set.
class ZkInnerPointerEventsArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QPointF scenePosition READ scenePosition NOTIFY scenePositionChanged)
    Q_PROPERTY(QQuickItem* firstEventTarget READ firstEventTarget NOTIFY firstEventTargetChanged)
    Q_PROPERTY(QQuickItem* initialActiveFocusItem READ initialActiveFocusItem NOTIFY initialActiveFocusItemChanged)
    Q_PROPERTY(bool initialActiveFocusItemContainsPointer READ initialActiveFocusItemContainsPointer NOTIFY
                   initialActiveFocusItemContainsPointerChanged)
    Q_PROPERTY(bool initialActiveFocusItemIsTextInput READ initialActiveFocusItemIsTextInput NOTIFY
                   initialActiveFocusItemIsTextInputChanged)
    Q_PROPERTY(bool propagateEvents READ propagateEvents WRITE setpropagateEvents NOTIFY propagateEventsChanged)

public:
    explicit ZkInnerPointerEventsArea(QQuickItem* parent = nullptr);

    QPointF scenePosition() const { return _scenePosition; }
    QQuickItem* firstEventTarget() const { return _firstEventTarget; }
    QQuickItem* initialActiveFocusItem() const { return _initialActiveFocusItem; }
    bool initialActiveFocusItemContainsPointer() const { return _initialActiveFocusItemContainsPointer; }
    bool initialActiveFocusItemIsTextInput() const { return _initialActiveFocusItemIsTextInput; }
    bool propagateEvents() const { return _propagateEvents; }
    void setpropagateEvents(bool value);

    // Emits the started and ended signals of a release or a press when no event is being handled.
    void _handleEvent(bool release, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void scenePositionChanged();
    void firstEventTargetChanged();
    void initialActiveFocusItemChanged();
    void initialActiveFocusItemContainsPointerChanged();
    void initialActiveFocusItemIsTextInputChanged();
    void propagateEventsChanged();
    void innerPressStarted(Qt::MouseButtons buttons, Qt::KeyboardModifiers modfiers);
    void innerPressEnded(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void innerReleaseStarted(Qt::MouseButtons buttons, Qt::KeyboardModifiers modfiers);
    void innerReleaseEnded(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void checkInnerEvent();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private Q_SLOTS:
    void _onCheckInnerEvent();

private:
    void _reset();
    void _setScenePosition(const QPointF& position);
    void _setFirstEventTarget(QQuickItem* item);
    void _setInitialActiveFocusItem(QQuickItem* item);
    void _setContainsPointer(bool value);
    void _setIsTextInput(bool value);

    QPointF _scenePosition{-1, -1};
    QQuickItem* _firstEventTarget = nullptr;
    QMetaObject::Connection _firstEventTargetConnection;
    QQuickItem* _initialActiveFocusItem = nullptr;
    QMetaObject::Connection _initialActiveFocusItemConnection;
    bool _initialActiveFocusItemContainsPointer = false;
    bool _initialActiveFocusItemIsTextInput = false;
    bool _propagateEvents = false;
    // The event being handled (compared only), and what was recorded of it.
    const QEvent* _event = nullptr;
    Qt::MouseButtons _buttons;
    Qt::KeyboardModifiers _modifiers;
    bool _release = false;
};
