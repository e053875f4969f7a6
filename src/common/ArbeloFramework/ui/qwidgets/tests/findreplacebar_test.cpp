// The find and replace bar under the editor as a person uses it (typed text, clicked buttons and
// options, in a real window), the editor-styled message box, the fading feedback bubble, the
// button style sheets and the part widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/qwidgets/arbelomessagebox.h"
#include "ui/qwidgets/arbeloqwidgetstylesheets.h"
#include "ui/qwidgets/findreplacebar.h"
#include "ui/qwidgets/textedit.h"

namespace {

// Fixture with a real window holding an editor and its bar. The window is a value member and the
// parent of both widgets, so it deletes them when the panel goes; the two raw pointers own
// nothing.
struct Panel
{
    Panel()
    {
        auto* layout = new QVBoxLayout(&window);
        editor = new TextEdit(&window);
        bar = new FindReplaceBar(&window);
        layout->addWidget(editor);
        layout->addWidget(bar);
        bar->settextEdit(editor);
        QObject::connect(editor, &QPlainTextEdit::selectionChanged, bar, &FindReplaceBar::updateActions);
        // The tests count positions in this text. Its lines start at 0, 11 and 26, and the letter
        // a stands alone at 4, 19 and 30.
        editor->setPlainText(QStringLiteral("let a = 1;\nlet b = a + 1;\nlog(a, b);\n"));
        window.resize(760, 480);
        window.show();
        // A constructor cannot hold an ASSERT_ macro, because those return from the function on
        // failure. An EXPECT_ records the failure and carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        bar->open();
    }
    void type(const QString& text)
    {
        // Real key events go to the line edit inside the combo box, so the bar reacts to each
        // character as it would for a person. Selecting everything first makes one Backspace clear
        // the old text.
        QLineEdit* line = bar->findField()->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    // The anchor goes to start and the cursor to end. Equal values select nothing and only place
    // the cursor, as select(0, 0) does. The cursor built here is separate from the editor's, so
    // nothing shows until setTextCursor hands it over.
    void select(int start, int end)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    QWidget window;
    TextEdit* editor;
    FindReplaceBar* bar;
};

} // namespace

TEST(FindReplaceBarWindow, TypingHighlightsAndTheButtonsFindAndReplace)
{
    Panel panel;
    TextEdit* editor = panel.editor;
    FindReplaceBar* bar = panel.bar;
    // The bar's images come with the snippets plug-in: without it a checked box shows its state
    // by its fill alone.
    for (const char* image : {"combobox-down-arrow", "combobox-up-arrow", "checkbox-indicator"})
        EXPECT_TRUE(QPixmap(QStringLiteral(":/resources/Snippets/images/%1.png").arg(QLatin1String(image))).isNull())
            << image;
    EXPECT_FALSE(bar->findNextButton()->isEnabled());
    EXPECT_TRUE(bar->closeButton()->isEnabled());
    panel.type(QStringLiteral("A"));
    EXPECT_EQ(editor->liveSearchSelections().size(), 3); // let a, a +, log(a
    // The text has no capital A, so matching case drops the three highlights to none. Toggling the
    // option must refresh them without any further typing.
    Panel::click(bar->caseSensitiveOption());
    EXPECT_EQ(editor->liveSearchSelections().size(), 0);
    Panel::click(bar->caseSensitiveOption());
    panel.type(QStringLiteral("a"));
    EXPECT_TRUE(bar->findNextButton()->isEnabled());
    EXPECT_TRUE(bar->replaceAllButton()->isEnabled());
    EXPECT_FALSE(bar->replaceInSelectionButton()->isEnabled());
    // Counts the pixels of an option that are exactly the fill colour. Blended edge pixels do not
    // count, so an unchecked box gives 0, and the checked one is only required to exceed 100.
    const auto filled = [](QWidget* option) {
        const QImage image = option->grab().toImage();
        int orange = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                orange += image.pixelColor(x, y) == QColor(0xF3, 0x92, 0x00) ? 1 : 0;
        return orange;
    };
    EXPECT_EQ(filled(bar->wholeWordOption()), 0);
    Panel::click(bar->wholeWordOption());
    // Whole words keeps all three matches, because no a in the text is part of a longer word.
    EXPECT_EQ(editor->liveSearchSelections().size(), 3);
    EXPECT_GT(filled(bar->wholeWordOption()), 100);
    ASSERT_TRUE(bar->wholeWordOption()->grab().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/findreplacebar-checked.png")));

    // Find Next from the top, then wrapping around; Find Previous wraps backwards.
    panel.select(0, 0);
    bar->init();
    Panel::click(bar->findNextButton());
    EXPECT_EQ(editor->textCursor().selectionStart(), 4);
    Panel::click(bar->findNextButton());
    Panel::click(bar->findNextButton());
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("a"));
    EXPECT_EQ(editor->textCursor().selectionStart(), 30);
    Panel::click(bar->findNextButton());
    EXPECT_EQ(editor->textCursor().selectionStart(), 4);
    Panel::click(bar->findPreviousButton());
    EXPECT_EQ(editor->textCursor().selectionStart(), 30);
    EXPECT_EQ(bar->findField()->itemText(0), QStringLiteral("a"));
    // The capital A typed earlier is not in the list either: it was typed but no find button was
    // clicked with it.
    EXPECT_EQ(bar->findField()->count(), 1); // the same text is not added twice in a row

    // Replace: the selected match is replaced and the next one selected.
    panel.bar->replaceField()->setEditText(QStringLiteral("alpha"));
    // The match at 30 is still selected from Find Previous, so that one is replaced. The search
    // then goes on past the end of the text and selects the match at 4.
    Panel::click(bar->replaceButton());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("let a = 1;\nlet b = a + 1;\nlog(alpha, b);\n"));
    EXPECT_EQ(editor->textCursor().selectionStart(), 4);
    QTest::qWait(20);
    ASSERT_TRUE(panel.window.grab().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/findreplacebar.png")));

    // Replace All: one undo step, the count reported.
    QSignalSpy replaced(bar, &FindReplaceBar::replacedMatches);
    Panel::click(bar->replaceAllButton());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("let alpha = 1;\nlet b = alpha + 1;\nlog(alpha, b);\n"));
    ASSERT_EQ(replaced.count(), 1);
    // Two, not three: whole words is still on, so the letters a inside the alpha already in the
    // last line are no matches.
    EXPECT_EQ(replaced.at(0).at(0).toInt(), 2);
    editor->undo();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("let a = 1;\nlet b = a + 1;\nlog(alpha, b);\n"));

    // Replace In Selection only inside the selection (the second line), also when the
    // replacement is longer than the match.
    panel.select(11, 25);
    EXPECT_TRUE(bar->replaceInSelectionButton()->isEnabled());
    // With whole words off, the letters a inside an inserted alpha would match too. The expected
    // text shows that replaced text is not searched again.
    Panel::click(bar->wholeWordOption());
    Panel::click(bar->replaceInSelectionButton());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("let a = 1;\nlet b = alpha + 1;\nlog(alpha, b);\n"));
    QSignalSpy none(bar, &FindReplaceBar::noReplaceMatch);
    // The selected word let holds no a, so the button changes nothing and the signal comes once,
    // with true as its argument.
    panel.select(0, 3);
    Panel::click(bar->replaceInSelectionButton());
    ASSERT_EQ(none.count(), 1);
    EXPECT_TRUE(none.at(0).at(0).toBool());

    // Regular expressions: captures from the match in place (a look-behind sees the text before).
    Panel::click(bar->regexOption());
    panel.type(QStringLiteral("(?<=let )(\\w+) = (\\d)"));
    bar->replaceField()->setEditText(QStringLiteral("\\1 = \\2\\2 /* \\0 */"));
    Panel::click(bar->replaceAllButton());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("let a = 11 /* a = 1 */;\nlet b = alpha + 1;\nlog(alpha, b);\n"));

    // Closing empties the find field, and with it the editor's highlights.
    Panel::click(bar->closeButton());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(bar->findField()->currentText().isEmpty());
    EXPECT_TRUE(editor->liveSearchSelections().isEmpty());
    // Opening with a selection takes it as the text to find.
    panel.select(4, 5);
    bar->open();
    EXPECT_EQ(bar->findField()->currentText(), QStringLiteral("a"));
    editor->setReadOnly(true);
    // Changing the read-only state does not change the selection, so the signal connected in Panel
    // does not fire and the update is called by hand.
    bar->updateActions();
    EXPECT_FALSE(bar->replaceButton()->isEnabled());
    EXPECT_TRUE(bar->findNextButton()->isEnabled());
}

TEST(FindReplaceBar, CaptureReferences)
{
    // Twelve groups, so that a two-digit reference has a group to name.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)")).match(QStringLiteral("abcdefghijkl"));
    // A reference takes at most two digits: \123 is group 12 followed by a plain 3, giving l3. A
    // group that does not exist gives empty text. A backslash not followed by a digit stays as it
    // is, also at the end of the text.
    const struct
    {
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"\\0", "abcdefghijkl"}, {"<\\1\\2>", "<ab>"}, {"\\12", "l"}, {"\\123", "l3"}, {"\\99", ""},
        {"\\n\\\\", "\\n\\\\"}, {"end\\", "end\\"}, {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindReplaceBar::_replaceWithRegexMatch(QString::fromLatin1(c.replacement), match),
                  QString::fromLatin1(c.expected))
            << c.replacement;
}

TEST(ArbeloMessageBoxWindow, ButtonsInTheEditorsStyle)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QStringList seen;
    // Has to be called before the box is opened, because warning() and question() return only once
    // it is closed. The timer fires inside the box's own event loop. The label is captured by
    // value, since the parameter is gone by then.
    const auto clickWhenShown = [&](const QString& label) {
        QTimer::singleShot(50, [&, label] {
            auto* box = qobject_cast<ArbeloMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QTest::qWait(20);
            box->grab().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/messagebox.png"));
            for (QAbstractButton* button : box->buttons()) {
                // Each button is noted as text:fill:top margin, for example Delete:flat:6. The
                // loop goes on after the click, so the remaining buttons are noted too.
                seen << QStringLiteral("%1:%2:%3").arg(button->text(),
                                                       button->styleSheet().contains(QStringLiteral("#F39200"))
                                                           ? QStringLiteral("filled")
                                                           : QStringLiteral("flat"),
                                                       button->styleSheet().contains(QStringLiteral("margin-top: 6px"))
                                                           ? QStringLiteral("6")
                                                           : QStringLiteral("0"));
                if (button->text() == label)
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            }
        });
    };
    clickWhenShown(QStringLiteral("Ok"));
    EXPECT_EQ(ArbeloMessageBox::warning(&parent, QStringLiteral("Nothing to import")), QMessageBox::Ok);
    EXPECT_EQ(seen, QStringList({"Ok:filled:0"}));
    seen.clear();
    clickWhenShown(QStringLiteral("Delete"));
    // An empty label leaves the button its standard text, which may carry a mnemonic; hence the
    // two spellings accepted for No below.
    EXPECT_EQ(ArbeloMessageBox::question(&parent, QStringLiteral("Delete the snippet?"),
                                         {{QMessageBox::Yes, QStringLiteral("Delete")}, {QMessageBox::No, QString()}}),
              QMessageBox::Yes);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("Delete:flat:6")));
    EXPECT_TRUE(seen.contains(QStringLiteral("&No:flat:6")) || seen.contains(QStringLiteral("No:flat:6"))) << seen.join(',').toStdString();
    seen.clear();
    // The comparison is exact. With no buttons given, the box has a single one labelled OK, unlike
    // the Ok of warning().
    clickWhenShown(QStringLiteral("OK"));
    EXPECT_EQ(ArbeloMessageBox::question(&parent, QStringLiteral("Done"), {}), QMessageBox::Ok);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().endsWith(QStringLiteral(":filled:0")));

    EXPECT_EQ(ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(true, 12, 60, 20, 8),
              ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(false, 12, 60, 20, 8));
    EXPECT_TRUE(ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(false, 12, 60, 20, 8)
                    .contains(QStringLiteral("font-size: 12px;\n    min-width: 60px;\n    min-height: 20px;\n    "
                                             "padding-left: 8px;\n    padding-right: 8px;")));
}

TEST(FadingFeedbackWindow, OneBubbleOverTheWidgetThatTakesNoClicks)
{
    QWidget parent;
    parent.resize(400, 300);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Base, QColor("#1c1d26"));
    palette.setColor(QPalette::Text, QColor("#cbccc6"));
    parent.setPalette(palette);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    FadingFeedback::updatePalette(nullptr); // nothing
    FadingFeedback::updatePalette(&parent);
    // The bubble's colours are the parent's swapped: its text colour becomes the base and its base
    // the text.
    EXPECT_EQ(FadingFeedback::palette().color(QPalette::Base), QColor("#cbccc6"));
    EXPECT_EQ(FadingFeedback::palette().color(QPalette::WindowText), QColor("#1c1d26"));
    FadingFeedback::showText(&parent, QStringLiteral("first"));
    // A QPointer turns null when its widget is deleted, which shows that the second text removes
    // the first bubble at once.
    QPointer<QWidget> first = FadingFeedback::widget();
    FadingFeedback::showText(&parent, QStringLiteral("3 occurrences replaced"), QPoint(0, 40));
    EXPECT_TRUE(first.isNull());
    FadingFeedbackWidget* bubble = FadingFeedback::widget();
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The point is an offset from the parent's centre: (199, 149) becomes (199, 189).
    EXPECT_EQ(bubble->geometry().center(), QRect(0, 0, 400, 300).center() + QPoint(0, 40));
    QFont big = FadingFeedback::font();
    big.setPixelSize(30);
    FadingFeedback::setFont(big);
    // A new font leaves the bubble on screen alone; the next one shown, "bigger" below, takes it.
    EXPECT_NE(bubble->font().pixelSize(), 30);
    QTest::qWait(30);
    const QImage image = parent.grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/fadingfeedback.png")));
    // The pill in the parent's text colour (through the bubble's opacity) over the background.
    const QPoint inside = bubble->geometry().topLeft() + QPoint(bubble->height() / 2, 4);
    EXPECT_LT(qGray(image.pixel(inside)), qGray(image.pixel(5, 5)) - 20);
    EXPECT_EQ(image.pixel(bubble->geometry().topLeft() + QPoint(1, 1)), image.pixel(5, 5)); // a round corner
    // The fade starts 2.5 s after the second bubble and ends with its deletion.
    QPointer<QWidget> guard = bubble;
    // About 2030 ms have passed after this wait, short of the 2.5 s, so the bubble must still
    // exist. The next wait leaves up to 3 s for the fade and the deletion.
    QTest::qWait(2000);
    EXPECT_FALSE(guard.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 3000));
    FadingFeedback::showText(&parent, QStringLiteral("bigger"));
    EXPECT_EQ(FadingFeedback::widget()->font().pixelSize(), 30);
    FadingFeedback::hide();
    EXPECT_EQ(FadingFeedback::widget(), nullptr);

    PartWidget part;
    QSignalSpy sizes(&part, &PartWidget::sizeChanged);
    part.resize(120, 80);
    // Qt holds back the resize event of a hidden widget until it is shown, so the signal is
    // counted only after show().
    part.show();
    EXPECT_GE(sizes.count(), 1);
}
