// Driving the editor's windows as a person does: items found by name or shown text, clicks,
// menus opened entry by entry, Qt's file dialogs answered by typing.
#pragma once

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtDebug>

#include <functional>

namespace arbelo_test {

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline void clickItem(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The shown item (a menu entry, a button) whose text is the given one.
inline QQuickItem* findShownText(QQuickItem* root, const QString& text)
{
    if (!root->isVisible())
        return nullptr;
    if (root->property("text").toString() == text && root->width() > 0 && root->height() > 0)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findShownText(child, text))
            return found;
    }
    return nullptr;
}

// Opens menus and submenus by clicking their entries, as a person does.
inline bool clickThrough(QQuickWindow* window, const QStringList& texts)
{
    for (const QString& text : texts) {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = findShownText(window->contentItem(), text)) != nullptr; }, 3000))
            return false;
        QTest::qWait(150); // the menu's opening transition
        QTest::mouseMove(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        clickItem(window, item);
    }
    return true;
}

// Answers the next file dialog, once it is shown: types the path, closes the completion list
// when it opened over the field (it would take the Return), then Return until that dialog is
// gone. Keeps the name the dialog proposed; then() runs once it is answered (for a dialog that
// follows).
inline void answerFileDialog(const QString& typed, bool* seen, QString* proposed = nullptr,
                      std::function<void()> then = nullptr)
{
    auto* poll = new QTimer;
    auto* deadline = new QElapsedTimer;
    auto* typedInto = new QPointer<QFileDialog>;
    auto* typedYet = new bool(false);
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, typedInto, typedYet, typed, seen, proposed, then] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QLineEdit* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        const bool done = *typedYet ? (typedInto->isNull() || dialog != *typedInto) : deadline->elapsed() > 60000;
        if (done) {
            poll->stop();
            poll->deleteLater();
            delete deadline;
            delete typedInto;
            delete typedYet;
            if (then)
                then();
            return;
        }
        if (field == nullptr)
            return;
        if (!*typedYet) {
            *typedYet = true;
            *typedInto = dialog;
            *seen = true;
            if (proposed)
                *proposed = field->text();
            field->selectAll();
            QTest::keyClicks(field, typed);
            return;
        }
        QWidget* completions = field->completer() ? field->completer()->popup() : nullptr;
        if (qEnvironmentVariableIsSet("ARBELO_TEST_DEBUG_DIALOG"))
            qWarning() << "dialog" << dialog->windowTitle() << "field" << field->text() << "popup"
                       << (completions && completions->isVisible()) << "focus" << QApplication::focusWidget();
        if (completions && completions->isVisible())
            QTest::keyClick(completions, Qt::Key_Escape);
        else if (field->text().isEmpty())
            // An open dialog may take the first Return to go into the typed path's folder
            // (emptying the field): the path is typed again there.
            QTest::keyClicks(field, typed);
        else
            QTest::keyClick(field, Qt::Key_Return);
    });
    poll->start(100);
}

} // namespace arbelo_test
