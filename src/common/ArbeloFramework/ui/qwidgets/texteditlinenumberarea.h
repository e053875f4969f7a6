#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class TextEdit;

// The editor's left margin: line numbers (those of the cursor or the selection in a second
// colour), a separator stripe, and a folding marker on every line that starts a fold. A click on a
// number selects the line (a drag extends it), a click in the marker column folds or unfolds, the
// fold under the pointer is highlighted, and wheel events go to the editor.
class TextEditLineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditLineNumberArea(TextEdit* textEdit);
    ~TextEditLineNumberArea() override;

    int separatorWidth() const { return _separatorWidth; }
    void setseparatorWidth(int value);
    QColor backgroundColor() const { return _backgroundColor; }
    void setbackgroundColor(const QColor& value);
    QColor separatorColor() const { return _separatorColor; }
    void setseparatorColor(const QColor& value);
    QColor codeFoldingBackgroundColor() const { return _codeFoldingBackgroundColor; }
    void setcodeFoldingBackgroundColor(const QColor& value);
    QColor codeFoldingIconColor() const { return _codeFoldingIconColor; }
    void setcodeFoldingIconColor(const QColor& value);
    QColor lineNumberColor() const { return _lineNumberColor; }
    void setlineNumberColor(const QColor& value);
    QColor currentLineNumberColor() const { return _currentLineNumberColor; }
    void setcurrentLineNumberColor(const QColor& value);

    void updateIcons(int size);
    QSize sizeHint() const override;
    int hoveredFoldBlockNumber() const { return _hoveredFoldBlockNumber; }

Q_SIGNALS:
    void separatorWidthChanged();
    void backgroundColorChanged();
    void separatorColorChanged();
    void codeFoldingBackgroundColorChanged();
    void codeFoldingIconColorChanged();
    void lineNumberColorChanged();
    void currentLineNumberColorChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void _onTextEditDestroyed();
    // One per attribute; values, not objects: nothing to forget.
    void _onseparatorWidthDestroyed(QObject*) {}
    void _onbackgroundColorDestroyed(QObject*) {}
    void _onseparatorColorDestroyed(QObject*) {}
    void _oncodeFoldingBackgroundColorDestroyed(QObject*) {}
    void _oncodeFoldingIconColorDestroyed(QObject*) {}
    void _onlineNumberColorDestroyed(QObject*) {}
    void _oncurrentLineNumberColorDestroyed(QObject*) {}

private:
    bool _inMarkerColumn(int x) const;

    TextEdit* _textEdit;
    int _separatorWidth = 2;
    QColor _backgroundColor;
    QColor _separatorColor;
    QColor _codeFoldingBackgroundColor;
    QColor _codeFoldingIconColor;
    QColor _lineNumberColor;
    QColor _currentLineNumberColor;
    QPixmap _expandedFoldIcon;
    QPixmap _foldedFoldIcon;
    int _hoveredFoldBlockNumber = -1;
    int _selectionAnchor = -1;
};
