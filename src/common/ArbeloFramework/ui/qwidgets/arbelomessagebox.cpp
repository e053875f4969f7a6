/*
 * Shows styled modal questions and warnings, and brief text bubbles that fade out by themselves.
 * Both box functions go through one helper that builds the box on the stack, styles its buttons,
 * runs it and translates the result. The bubble's palette, font and current instance live in
 * function-local statics shared by the static feedback functions, so colours and font set earlier
 * apply to later bubbles. A bubble runs from display() through a timer to the fade, which deletes
 * it; a newer bubble or hide() ends it sooner.
 */
#include "ui/qwidgets/arbelomessagebox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

#include "ui/qwidgets/arbeloqwidgetstylesheets.h"

namespace {

const QColor MESSAGEBOX_BACKGROUND_COLOR = QColor(0xe4, 0xe4, 0xe4);
const QColor MESSAGEBOX_TEXT_COLOR = QColor(0x21, 0x24, 0x31);
constexpr int FADINGFEEDBACK_DURATION_MS = 2500;
constexpr int FADINGFEEDBACK_FADE_MS = 400;
constexpr double FADINGFEEDBACK_OPACITY = 0.85;

// Kept until the process ends (never destroyed after the application's fonts are gone).
QPalette& feedbackPalette()
{
    static QPalette* palette = new QPalette;
    return *palette;
}

QFont& feedbackFont()
{
    static QFont* font = new QFont;
    return *font;
}

QPointer<FadingFeedbackWidget>& feedbackWidget()
{
    static QPointer<FadingFeedbackWidget> widget; // null once the bubble is deleted
    return widget;
}

void _setButtonStyle(QPushButton* button, QMessageBox::StandardButton which)
{
    // The numbers are font size, minimum width, minimum height and side padding. A flat button's
    // height of 20 plus its top margin of 6 equals the 26 of the filled one, so the row lines up.
    if (which == QMessageBox::Ok) {
        button->setStyleSheet(ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(false, 14, 60, 26, 20));
        return;
    }
    button->setFlat(true);
    // The two-string arg() fills both places in one pass, which is why the margin is passed as
    // text.
    button->setStyleSheet(QStringLiteral("\n%1\n\nQPushButton {\n    margin-top: %2px;\n}\n")
                              .arg(ArbeloQWidgetStyleSheets::flatButtonStyleSheet(false, 14, 60, 20, 8),
                                   QStringLiteral("6")));
}

QMessageBox::StandardButton _messageBox(QWidget* parent, const QString& text, const ArbeloMessageBox::ButtonList& buttons)
{
    ArbeloMessageBox box(parent);
    box.setText(text);
    for (const auto& [which, label] : buttons) {
        QPushButton* button = box.addButton(which);
        if (!button)
            continue; // not a button the box can show
        _setButtonStyle(button, which);
        if (!label.isEmpty())
            button->setText(label);
    }
    if (buttons.isEmpty())
        _setButtonStyle(box.addButton(QMessageBox::Ok), QMessageBox::Ok);
    // There is no chosen button to look up here. Cancel comes back even if it was not among the
    // buttons offered, so callers must be ready for it.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace

ArbeloMessageBox::ArbeloMessageBox(QWidget* parent)
    : QMessageBox(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // The window itself stays transparent, leaving the corners outside the rounded panel of
    // paintEvent() see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    // paintEvent() takes its fill from this same role, so the panel colour is changed here.
    p.setBrush(QPalette::All, backgroundRole(), QBrush(MESSAGEBOX_BACKGROUND_COLOR));
    p.setBrush(QPalette::All, foregroundRole(), QBrush(MESSAGEBOX_TEXT_COLOR));
    setPalette(p);
    QFont f(QStringLiteral("Asap"));
    f.setWeight(QFont::Bold);
    f.setPixelSize(14);
    setFont(f);
    setContentsMargins(14, 30, 24, 10);
}

void ArbeloMessageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(backgroundRole()));
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5, Qt::AbsoluteSize);
}

QMessageBox::StandardButton ArbeloMessageBox::question(QWidget* parent, const QString& text, const ButtonList& buttons)
{
    return _messageBox(parent, text, buttons);
}

QMessageBox::StandardButton ArbeloMessageBox::warning(QWidget* parent, const QString& text)
{
    return _messageBox(parent, text, {{QMessageBox::Ok, tr("Ok")}});
}

// --- Fading feedback ----------------------------------------------------------------------------

FadingFeedbackWidget::FadingFeedbackWidget(QWidget* parent, const QString& text)
    : QWidget(parent)
    , _label(new QLabel(text, this))
{
    // Clicks pass through to whatever the bubble covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::setPalette(feedbackPalette());
    QWidget::setFont(feedbackFont());
    _opacity.setOpacity(FADINGFEEDBACK_OPACITY);
    setGraphicsEffect(&_opacity);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(_label);
    layout->setContentsMargins(20, 15, 20, 15);
    // The layout ties the bubble's size to its label, and adjustSize() applies it now because
    // display() needs the final size for centring.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void FadingFeedbackWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    // Half the height makes the short ends semicircles: a bubble 48 high gets a radius of 24.
    const int radius = height() / 2;
    painter.drawRoundedRect(QRect(0, 0, width(), height()), radius, radius, Qt::AbsoluteSize);
}

void FadingFeedbackWidget::display(int duration, const QPoint& offset)
{
    // In a parent of 200 by 100, a bubble of 80 by 40 has centre (39, 19) against (99, 49), so it
    // moves to (60, 30) plus the offset. Without a parent it is not positioned here.
    if (QWidget* parent = parentWidget())
        move(QRect(0, 0, parent->width(), parent->height()).center() + offset - QRect(0, 0, width(), height()).center());
    show();
    raise();
    // The bubble is the timer's context object, so deleting it early also cancels the pending
    // call.
    QTimer::singleShot(duration, this, [this] { _autoHide(); });
}

void FadingFeedbackWidget::_autoHide()
{
    auto* animation = new QPropertyAnimation(&_opacity, "opacity", this);
    animation->setDuration(FADINGFEEDBACK_FADE_MS);
    // Starting from the current opacity avoids a jump. The fade runs from 0.85 to 0 in 400 ms
    // after the 2500 ms of display, and then the bubble deletes itself.
    animation->setStartValue(_opacity.opacity());
    animation->setEndValue(0.0);
    QObject::connect(animation, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FadingFeedback::showText(QWidget* parent, const QString& text, const QPoint& offset)
{
    // The old bubble goes before the new one is made, which keeps at most one alive.
    hide();
    auto* bubble = new FadingFeedbackWidget(parent, text);
    feedbackWidget() = bubble;
    bubble->display(FADINGFEEDBACK_DURATION_MS, offset);
}

void FadingFeedback::hide()
{
    // Deletes at once, without a fade. The guarded pointer becomes null by itself, also when a
    // parent deletes the bubble, and deleting null does nothing, so repeated calls are harmless.
    delete feedbackWidget().data();
}

FadingFeedbackWidget* FadingFeedback::widget()
{
    return feedbackWidget().data();
}

QPalette FadingFeedback::palette()
{
    return feedbackPalette();
}

void FadingFeedback::setPalette(const QPalette& palette)
{
    feedbackPalette() = palette;
    // A bubble on screen is recoloured immediately, whereas setFont() affects only bubbles created
    // afterwards.
    if (FadingFeedbackWidget* bubble = feedbackWidget())
        bubble->setPalette(palette);
}

void FadingFeedback::updatePalette(QWidget* widget)
{
    if (!widget)
        return;
    QPalette palette = feedbackPalette();
    const QPalette source = widget->palette();
    // For a widget with black text on white, the bubble becomes black with white text. Base is
    // what the bubble's paintEvent() fills with, and WindowText is the role a label draws its text
    // in.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(source.color(QPalette::Text)));
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(source.color(QPalette::Base)));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(source.color(QPalette::Base)));
    setPalette(palette);
}

QFont FadingFeedback::font()
{
    return feedbackFont();
}

void FadingFeedback::setFont(const QFont& font)
{
    feedbackFont() = font;
}

// --- Part widget --------------------------------------------------------------------------------

PartWidget::PartWidget(QWidget* parent)
    : QWidget(parent)
{
}

void PartWidget::resizeEvent(QResizeEvent* event)
{
    // The widget already has its new size when the signal goes out, so handlers can read it
    // directly.
    QWidget::resizeEvent(event);
    Q_EMIT sizeChanged();
}
