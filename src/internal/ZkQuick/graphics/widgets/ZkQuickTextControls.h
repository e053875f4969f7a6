#pragma once

#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include "graphics/widgets/ZkQuickClick.h"

class QQuickMouseEvent;

// Qt Quick Controls' text field with click signals that tell single, double and triple
// clicks apart (each with a QML mouse event valid during the signal only).
class ZkQuickTextField : public QQuickTextField
{
    Q_OBJECT

public:
    explicit ZkQuickTextField(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void clicked(QQuickMouseEvent* event);
    void doubleClicked(QQuickMouseEvent* event);
    void tripleClicked(QQuickMouseEvent* event);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ZkQuickClick _click;
};

// Qt Quick Controls' text area with the same click signals, the indent width of its document,
// Tab passed on to focus navigation (tabChangesFocus), and Control+Shift+V pasting plain text.
class ZkQuickTextArea : public QQuickTextArea
{
    Q_OBJECT
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE settabChangesFocus NOTIFY tabChangesFocusChanged)
    Q_PROPERTY(qreal indentWidth READ indentWidth WRITE setindentWidth NOTIFY indentWidthChanged)

public:
    explicit ZkQuickTextArea(QQuickItem* parent = nullptr);

    bool tabChangesFocus() const { return _tabChangesFocus; }
    void settabChangesFocus(bool value);
    qreal indentWidth() const { return _indentWidth; }
    void setindentWidth(qreal value);

Q_SIGNALS:
    void tabChangesFocusChanged();
    void indentWidthChanged();
    void clicked(QQuickMouseEvent* event);
    void doubleClicked(QQuickMouseEvent* event);
    void tripleClicked(QQuickMouseEvent* event);

protected:
    void componentComplete() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void _updateDocumentIndentWidth();
    bool _isFocusTab(const QKeyEvent* event) const;
    static bool _isPlainPaste(const QKeyEvent* event);

    bool _tabChangesFocus = false;
    qreal _indentWidth = 40;
    ZkQuickClick _click;
};
