/*
 * Measures the time between swapped frames of one window and turns it into a title text.
 * Activation and scene changes both go through _follow, which drops the old connection, resets the
 * measure and asks for a first frame. From then on _onFrameSwapped requests the next frame itself,
 * so the loop runs until _window is cleared.
 */
#include "timelineframerate.h"

#include <QQuickWindow>

TimelineFrameRate::TimelineFrameRate(QQuickItem* parent)
    : QQuickItem(parent)
    , _title(titleFor(0.0))
{
}

QString TimelineFrameRate::titleFor(double frameTime)
{
    if (frameTime <= 0.0)
        return QStringLiteral("FPS: 0 -- Frame time: ... ms");
    return QStringLiteral("FPS: %1 -- Frame time: %2 ms").arg(qRound(1000.0 / frameTime)).arg(qRound(frameTime));
}

void TimelineFrameRate::setactive(bool value)
{
    if (value == _active)
        return;
    _active = value;
    _follow(window());
    Q_EMIT activeChanged();
}

void TimelineFrameRate::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        _follow(data.window);
    QQuickItem::itemChange(change, data);
}

void TimelineFrameRate::_follow(QQuickWindow* window)
{
    disconnect(_frameSwapped);
    _window = _active ? window : nullptr;
    _smoothFrameTime = 0.0;
    _frameClock.invalidate();
    _settitle(titleFor(0.0));
    if (_window) {
        // Queued: with a threaded render loop the frames are swapped on the render thread.
        _frameSwapped = connect(_window, &QQuickWindow::frameSwapped, this, &TimelineFrameRate::_onFrameSwapped,
                                Qt::QueuedConnection);
        _titleClock.start();
        _window->update();
    }
}

void TimelineFrameRate::_onFrameSwapped()
{
    // A swap queued before _follow cleared the window can still be delivered after the disconnect.
    if (!_window)
        return;
    if (_frameClock.isValid()) {
        const double frameTime = double(_frameClock.nsecsElapsed()) / 1e6;
        // The first interval is taken whole, later ones weigh a tenth: 16 ms followed by 26 ms
        // gives 14.4 + 2.6 = 17 ms.
        _smoothFrameTime = _smoothFrameTime <= 0.0 ? frameTime : 0.9 * _smoothFrameTime + 0.1 * frameTime;
    }
    _frameClock.start();
    if (_titleClock.elapsed() >= 250) {
        _titleClock.start();
        _settitle(titleFor(_smoothFrameTime));
    }
    _window->update();
}

void TimelineFrameRate::_settitle(const QString& value)
{
    if (value != _title) {
        _title = value;
        Q_EMIT titleChanged();
    }
}
