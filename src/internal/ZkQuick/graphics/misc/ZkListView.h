#pragma once

#include <QtQuick/private/qquicklistview_p.h>

// Qt Quick's list view that takes the active focus when pressed (activeFocusOnPress), keeps
// the stacking order of its delegates equal to their model order (later indexes above earlier
// ones, whatever order they are created in), and offers a deferred forced layout.
class ZkListView : public QQuickListView
{
    Q_OBJECT
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress WRITE setactiveFocusOnPress NOTIFY activeFocusOnPressChanged)

public:
    explicit ZkListView(QQuickItem* parent = nullptr);

    bool activeFocusOnPress() const { return _activeFocusOnPress; }
    void setactiveFocusOnPress(bool value);

    // Lays the delegates out at the next polish pass (nothing before completion).
    Q_INVOKABLE void forceLayoutPolish();

Q_SIGNALS:
    void activeFocusOnPressChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void initItem(int index, QObject* object) override;

private:
    bool _activeFocusOnPress = true;
};
