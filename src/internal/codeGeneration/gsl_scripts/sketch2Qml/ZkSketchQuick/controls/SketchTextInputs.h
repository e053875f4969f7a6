// The runtime's text inputs: the Qt Quick Templates text field and text area with the editing
// conventions of the editor's forms. Escape cancels an edit (the input drops its focus while a
// flag tells QML handlers to throw the edit away), Return/Enter leaves a field, a field selects
// all on focus and shows the start of its text without focus; an area moves focus on Tab,
// pastes plain text on Shift+Control+V, sets its document's indent width and can re-place its
// cursor delegate.
#pragma once

#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

class SketchTextField : public QQuickTextField
{
    Q_OBJECT
    Q_PROPERTY(bool escapeToCancel READ escapeToCancel WRITE setescapeToCancel NOTIFY escapeToCancelChanged)
    Q_PROPERTY(bool loseFocusOnCanceledOrAccepted READ loseFocusOnCanceledOrAccepted WRITE setloseFocusOnCanceledOrAccepted NOTIFY loseFocusOnCanceledOrAcceptedChanged)
    Q_PROPERTY(bool selectAllOnActiveFocus READ selectAllOnActiveFocus WRITE setselectAllOnActiveFocus NOTIFY selectAllOnActiveFocusChanged)
    Q_PROPERTY(bool resetCursorPositionToStartOnFocusLost READ resetCursorPositionToStartOnFocusLost WRITE setresetCursorPositionToStartOnFocusLost NOTIFY resetCursorPositionToStartOnFocusLostChanged)
    Q_PROPERTY(bool isCanceled READ isCanceled NOTIFY isCanceledChanged)

public:
    explicit SketchTextField(QQuickItem* parent = nullptr);
    ~SketchTextField() override;

    bool escapeToCancel() const { return _escapeToCancel; }
    bool loseFocusOnCanceledOrAccepted() const { return _loseFocusOnCanceledOrAccepted; }
    bool selectAllOnActiveFocus() const { return _selectAllOnActiveFocus; }
    bool resetCursorPositionToStartOnFocusLost() const { return _resetCursorPositionToStartOnFocusLost; }
    bool isCanceled() const { return _isCanceled; }

    void setescapeToCancel(bool value);
    void setloseFocusOnCanceledOrAccepted(bool value);
    void setselectAllOnActiveFocus(bool value);
    void setresetCursorPositionToStartOnFocusLost(bool value);

signals:
    void escapeToCancelChanged();
    void loseFocusOnCanceledOrAcceptedChanged();
    void selectAllOnActiveFocusChanged();
    void resetCursorPositionToStartOnFocusLostChanged();
    void isCanceledChanged();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void _onActiveFocusChanged();
    void _onTextChanged();
    void _setCanceled(bool value);

    bool _escapeToCancel = true;
    bool _loseFocusOnCanceledOrAccepted = true;
    bool _selectAllOnActiveFocus = true;
    bool _resetCursorPositionToStartOnFocusLost = true;
    bool _isCanceled = false;
};

class SketchTextArea : public QQuickTextArea
{
    Q_OBJECT
    Q_PROPERTY(bool escapeToCancel READ escapeToCancel WRITE setescapeToCancel NOTIFY escapeToCancelChanged)
    Q_PROPERTY(bool loseFocusOnCanceledOrAccepted READ loseFocusOnCanceledOrAccepted WRITE setloseFocusOnCanceledOrAccepted NOTIFY loseFocusOnCanceledOrAcceptedChanged)
    Q_PROPERTY(bool isCanceling READ isCanceling WRITE setisCanceling NOTIFY isCancelingChanged)
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE settabChangesFocus NOTIFY tabChangesFocusChanged)
    Q_PROPERTY(bool selectAllOnActiveFocus READ selectAllOnActiveFocus WRITE setselectAllOnActiveFocus NOTIFY selectAllOnActiveFocusChanged)
    Q_PROPERTY(double indentWidth READ indentWidth WRITE setindentWidth NOTIFY indentWidthChanged)

public:
    explicit SketchTextArea(QQuickItem* parent = nullptr);
    ~SketchTextArea() override;

    bool escapeToCancel() const { return _escapeToCancel; }
    bool loseFocusOnCanceledOrAccepted() const { return _loseFocusOnCanceledOrAccepted; }
    bool isCanceling() const { return _isCanceling; }
    bool tabChangesFocus() const { return _tabChangesFocus; }
    bool selectAllOnActiveFocus() const { return _selectAllOnActiveFocus; }
    double indentWidth() const { return _indentWidth; }

    void setescapeToCancel(bool value);
    void setloseFocusOnCanceledOrAccepted(bool value);
    void setisCanceling(bool value);
    void settabChangesFocus(bool value);
    void setselectAllOnActiveFocus(bool value);
    void setindentWidth(double width);

    // Emits cursorRectangleChanged (when asked) and moves the cursor delegate's item to the
    // cursor rectangle (x, y, height).
    Q_INVOKABLE void refreshCursor(bool emitCursorRectangleChanged = true);

signals:
    void escapeToCancelChanged();
    void loseFocusOnCanceledOrAcceptedChanged();
    void isCancelingChanged();
    void tabChangesFocusChanged();
    void selectAllOnActiveFocusChanged();
    void indentWidthChanged();
    void canceled();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void _onActiveFocusChanged();
    void _resetCanceling();
    void _updateDocumentIndentWidth();
    bool _isFocusTab(const QKeyEvent* event) const;

    bool _escapeToCancel = true;
    bool _loseFocusOnCanceledOrAccepted = true;
    bool _isCanceling = false;
    bool _tabChangesFocus = true;
    bool _selectAllOnActiveFocus = false;
    double _indentWidth = 40.0;
};
