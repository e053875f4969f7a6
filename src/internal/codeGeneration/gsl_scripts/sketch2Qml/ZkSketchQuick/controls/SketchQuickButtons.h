// The runtime's buttons: the Qt Quick Templates buttons plus two behaviours, focus on press
// (`activeFocusOnPress`, true by default) and Return/Enter acting exactly as Space.
#pragma once

#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>
#include <QtQuickTemplates2/private/qquickradiobutton_p.h>
#include <QtQuickTemplates2/private/qquicktabbutton_p.h>
#include <functional>

namespace SketchButtonKeys {
// Hands Return and keypad Enter to `handler` as Space (same modifiers, no text, count 1) and
// accepts `event` when the substitute was accepted; any other key goes to `handler` unchanged.
void forward(QKeyEvent* event, const std::function<void(QKeyEvent*)>& handler);
} // namespace SketchButtonKeys

// Push button variant. The two key overrides belong together, because the template class begins a
// click on the key press and completes it on the release.
class SketchQuickButton : public QQuickButton
{
    Q_OBJECT
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress WRITE setactiveFocusOnPress NOTIFY activeFocusOnPressChanged)
public:
    explicit SketchQuickButton(QQuickItem* parent = nullptr);
    ~SketchQuickButton() override;
    bool activeFocusOnPress() const { return _activeFocusOnPress; }
    // Emits activeFocusOnPressChanged when the value differs from the stored one. The name has to
    // match the WRITE entry of the property above.
    void setactiveFocusOnPress(bool value);

Q_SIGNALS:
    void activeFocusOnPressChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private Q_SLOTS:
    // Connected to the template's pressed signal from the constructor until the destructor.
    void _onPressed();

private:
    // Starts as true without a signal, so QML that assigns true changes nothing and no
    // notification follows.
    bool _activeFocusOnPress = true;
};

// Q_OBJECT can't be used in a class template, so the property, signal and slot are repeated for
// the check box. A change to the common behaviour has to be made in the four classes alike.
class SketchQuickCheckBox : public QQuickCheckBox
{
    Q_OBJECT
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress WRITE setactiveFocusOnPress NOTIFY activeFocusOnPressChanged)
public:
    explicit SketchQuickCheckBox(QQuickItem* parent = nullptr);
    ~SketchQuickCheckBox() override;
    bool activeFocusOnPress() const { return _activeFocusOnPress; }
    void setactiveFocusOnPress(bool value);

Q_SIGNALS:
    void activeFocusOnPressChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void _onPressed();

private:
    bool _activeFocusOnPress = true;
};

// Focus and check state are separate here: a press can take the focus, while checking is left to
// QQuickRadioButton.
class SketchQuickRadioButton : public QQuickRadioButton
{
    Q_OBJECT
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress WRITE setactiveFocusOnPress NOTIFY activeFocusOnPressChanged)
public:
    explicit SketchQuickRadioButton(QQuickItem* parent = nullptr);
    ~SketchQuickRadioButton() override;
    bool activeFocusOnPress() const { return _activeFocusOnPress; }
    void setactiveFocusOnPress(bool value);

Q_SIGNALS:
    void activeFocusOnPressChanged();

protected:
    // Return and Enter reach the base class as Space, so they check the button by the same path.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void _onPressed();

private:
    bool _activeFocusOnPress = true;
};

// With activeFocusOnPress false, this class leaves focus on press to the focus policy of the
// template class.
class SketchQuickTabButton : public QQuickTabButton
{
    Q_OBJECT
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress WRITE setactiveFocusOnPress NOTIFY activeFocusOnPressChanged)
public:
    explicit SketchQuickTabButton(QQuickItem* parent = nullptr);
    ~SketchQuickTabButton() override;
    bool activeFocusOnPress() const { return _activeFocusOnPress; }
    void setactiveFocusOnPress(bool value);

Q_SIGNALS:
    void activeFocusOnPressChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void _onPressed();

private:
    bool _activeFocusOnPress = true;
};
