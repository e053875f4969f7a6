#pragma once

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPalette>
#include <QWidget>

#include <utility>

// A frameless message box in the editor's style: a light rounded panel with bold text, the Ok
// button filled orange and the other buttons flat.
class ArbeloMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    using ButtonList = QList<std::pair<QMessageBox::StandardButton, QString>>;

    explicit ArbeloMessageBox(QWidget* parent = nullptr);

    // A modal box with the text and the buttons (a label that is not empty replaces the standard
    // text; no buttons: one Ok); the button chosen, Cancel when the box was closed otherwise.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& text, const ButtonList& buttons);
    // A modal box with the text and one "Ok" button.
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text bubble centred over a widget, shown for a moment and then faded out. At most one exists.
class FadingFeedbackWidget : public QWidget
{
public:
    FadingFeedbackWidget(QWidget* parent, const QString& text);
    // Places the bubble (its centre at the parent's centre plus the offset), shows it and fades it
    // out after the duration.
    void display(int duration, const QPoint& offset);
    void _autoHide();
    QLabel* label() const { return _label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsOpacityEffect _opacity;
    QLabel* _label;
};

class FadingFeedback
{
public:
    FadingFeedback() = delete;
    // Replaces any bubble on screen by one with the text over the parent, for 2.5 seconds.
    static void showText(QWidget* parent, const QString& text, const QPoint& offset = QPoint());
    static void hide();
    // The bubble on screen, if any.
    static FadingFeedbackWidget* widget();
    static QPalette palette();
    static void setPalette(const QPalette& palette);
    // The widget's colours inverted: the bubble in its text colour, the text in its background.
    static void updatePalette(QWidget* widget);
    static QFont font();
    static void setFont(const QFont& font);
};

// A plain container that signals every change of its size.
class PartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PartWidget(QWidget* parent = nullptr);

Q_SIGNALS:
    void sizeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
