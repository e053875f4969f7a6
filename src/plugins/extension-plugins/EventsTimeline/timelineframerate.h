// The frame rate of the window the item is in, measured while `active`: each frame drawn asks for
// the next one (as a running animation does) and the frame time is smoothed over the frames;
// `title` gives it as the window's title shows it, four times a second.
#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class QQuickWindow;

class TimelineFrameRate : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setactive NOTIFY activeChanged)
    // "FPS: %1 -- Frame time: %2 ms", or "FPS: 0 -- Frame time: ... ms" before the first measure.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    explicit TimelineFrameRate(QQuickItem* parent = nullptr);

    bool active() const { return _active; }
    void setactive(bool value);
    QString title() const { return _title; }

    // The title for a smoothed frame time in ms (0 or less: not measured yet).
    static QString titleFor(double frameTime);

Q_SIGNALS:
    void activeChanged();
    void titleChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    // Follows the frames of the item's window while active, and of no window otherwise.
    void _follow(QQuickWindow* window);
    void _onFrameSwapped();
    void _settitle(const QString& value);

    bool _active = false;
    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _frameSwapped;
    QElapsedTimer _frameClock;
    QElapsedTimer _titleClock;
    double _smoothFrameTime = 0.0;
    QString _title;
};
