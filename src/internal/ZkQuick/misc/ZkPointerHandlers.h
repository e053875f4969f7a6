#pragma once

#include <QtQuick/private/qquickhoverhandler_p.h>
#include <QtQuick/private/qquicktaphandler_p.h>
#include <QtQuick/private/qquickwheelhandler_p.h>

// Qt's tap handler with `autofix`: a handler left tracking a touch point that no longer exists
// (a release never delivered) stops tracking it when the next event comes, so it takes taps again.
class ZkTapHandler : public QQuickTapHandler
{
    Q_OBJECT
    Q_PROPERTY(bool autofix READ autofix WRITE setautofix NOTIFY autofixChanged)

public:
    explicit ZkTapHandler(QQuickItem* parent = nullptr);

    bool autofix() const { return _autofix; }
    void setautofix(bool value);

Q_SIGNALS:
    void autofixChanged();

protected:
    bool wantsPointerEvent(QPointerEvent* event) override;

private:
    bool _autofix = true;
};

// Qt's wheel handler, accepting a wheel event whose delta lies on either axis whatever the
// handler's orientation.
class ZkWheelHandler : public QQuickWheelHandler
{
    Q_OBJECT

public:
    explicit ZkWheelHandler(QQuickItem* parent = nullptr);

protected:
    bool wantsPointerEvent(QPointerEvent* event) override;
};

// Qt's hover handler under the toolkit's name.
class ZkHoverHandler : public QQuickHoverHandler
{
    Q_OBJECT

public:
    explicit ZkHoverHandler(QQuickItem* parent = nullptr);
};
