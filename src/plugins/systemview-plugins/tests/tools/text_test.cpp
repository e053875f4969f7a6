// The text note: received values, the six undo commands and how edits of one note merge.
#include <QQuickItem>
#include <QSignalSpy>

#include "Text/text_plugin.h"
#include "Text/textcommands.h"
#include "Text/textcontroller.h"
#include "toolplugins_support.h"

using namespace ToolTest;

namespace {
// Checks the text note through its controller, placed in a fresh document by the shared fixture.
// Changes reach a note in three ways: values written to its input, which bypass the undo stack;
// update calls, which push commands or merge them; and data loaded from a document. The tests read
// the note's state together with the stack's count, because merging, dropping and keeping commands
// show only there. The stack is one object for the program, and the fixture clears it around each
// test.
TextPlugin* textPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<TextPlugin*>(object))
            return plugin;
    return nullptr;
}
} // namespace

using TextTool = ToolFixture;

TEST_F(TextTool, NewNoteAndReceivedValues)
{
    TextController* note = place<TextController>(textPlugin());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->instanceSize(), QSizeF(200, 180));
    EXPECT_EQ(note->instanceMinimumSize(), QSizeF(50, 50));
    ASSERT_EQ(note->inputs().size(), 1);
    EXPECT_EQ(note->input()->valueType(), IOValueType::STRING);
    EXPECT_EQ(note->verticalAlignment(), Qt::AlignVCenter);
    EXPECT_EQ(note->fillColor(), SystemDocumentColor::GREY);
    EXPECT_EQ(note->borderColor(), SystemDocumentColor::NONE);
    UndoRedo* stack = UndoRedo::instance();
    // Reset first, since the flag must be raised by the received value and not by placing the
    // note.
    handler->sethasNonUndoableChanges(false);
    note->input()->write(QStringLiteral("first"));
    EXPECT_EQ(note->text(), QStringLiteral("first")) << "an empty note takes the value as it is";
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    // A received value cannot be undone; it marks the document as changed instead.
    EXPECT_EQ(stack->count(), 0);
    note->updateText(QStringLiteral("<p style=\"font-weight:700\">styled</p>"));
    // An empty value leaves a zero-width space in the note, so that the bold style still has a
    // character to hold on to.
    note->input()->write(QString());
    EXPECT_TRUE(note->text().contains(QChar(0x200B))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QLatin1String("700"))) << "the style is kept";
    const QString before = note->text();
    // The note's own HTML coming back, as in a loop of links, must not be wrapped or escaped a
    // second time.
    note->input()->write(before);
    EXPECT_EQ(note->text(), before);
}

// The note's input and the text area it shares with its palette are forgotten when they go, and
// each change is told.
TEST_F(TextTool, DestroyedPartsAreForgotten)
{
    TextController* note = place<TextController>(textPlugin());
    ASSERT_TRUE(note);
    // Has no parent, so the test owns it and can delete it while the note still refers to it.
    auto* area = new QQuickItem;
    note->settextArea(area);
    // Created after the area was set, so the one signal counted comes from the deletion.
    QSignalSpy areaTold(note, &TextController::textAreaChanged);
    delete area;
    EXPECT_FALSE(note->textArea());
    EXPECT_EQ(areaTold.count(), 1);
    QSignalSpy inputTold(note, &TextController::inputChanged);
    note->deleteIO(note->input());
    EXPECT_FALSE(note->input());
    EXPECT_EQ(inputTold.count(), 1);
    // Looks the slots up by name in the meta-object, where a missing one gives -1. A rename or
    // another signature therefore fails here.
    for (const char* handler : {"_oninputDestroyed()", "_ontextAreaDestroyed()", "_ondocumentHandlerDestroyed()"})
        EXPECT_GE(note->metaObject()->indexOfSlot(handler), 0) << handler;
}

TEST_F(TextTool, EditsMergeIntoOneStepPerNote)
{
    TextController* one = place<TextController>(textPlugin());
    TextController* two = place<TextController>(textPlugin());
    ASSERT_TRUE(one && two);
    UndoRedo* stack = UndoRedo::instance();
    for (const char* text : {"a", "ab", "abc"})
        one->updateText(QString::fromLatin1(text));
    EXPECT_EQ(stack->count(), 1) << "edits of one note in a row are one step";
    // The merged step started from the empty text. Returning to it makes the step change nothing,
    // so it leaves the stack.
    one->updateText(QString());
    EXPECT_EQ(stack->count(), 0) << "typing back the first text removes the step";
    // Alternating the notes puts the other note's command on top each time, so none of the 3 * 2
    // edits finds a neighbour to merge with.
    for (const char* text : {"x", "y", "z"}) {
        one->updateText(QString::fromLatin1(text));
        two->updateText(QString::fromLatin1(text));
    }
    EXPECT_EQ(stack->count(), 6) << "two notes never merge";
    // Only the last edit, "z" in the second note, is taken back; the first note keeps its own "z".
    stack->undo();
    EXPECT_EQ(two->text(), QStringLiteral("y"));
    EXPECT_EQ(one->text(), QStringLiteral("z"));

    // Emptying a bottom-aligned note: one step that also centres it.
    stack->clear();
    one->updateVerticalAlignment(Qt::AlignBottom);
    EXPECT_EQ(one->verticalAlignment(), Qt::AlignBottom);
    // Counted after the alignment step, so that only the emptying is measured.
    const int steps = stack->count();
    one->updateText(QString());
    EXPECT_EQ(stack->count(), steps + 1);
    EXPECT_EQ(stack->text(stack->count() - 1), QStringLiteral("Update text"));
    EXPECT_EQ(one->verticalAlignment(), Qt::AlignVCenter);
    // Text and alignment return with a single undo, because one command holds both.
    stack->undo();
    EXPECT_EQ(one->text(), QStringLiteral("z"));
    EXPECT_EQ(one->verticalAlignment(), Qt::AlignBottom);
}

TEST_F(TextTool, StyleCommands)
{
    TextController* note = place<TextController>(textPlugin());
    ASSERT_TRUE(note);
    UndoRedo* stack = UndoRedo::instance();
    // A slider drag: live changes, then one step from the committed value to the released one.
    for (double value : {0.9, 0.7, 0.4})
        note->updateFillOpacity(value, true);
    EXPECT_DOUBLE_EQ(note->fillOpacity(), 0.4);
    EXPECT_EQ(stack->count(), 0);
    // The value already shows 0.4 from the drag, yet a step is pushed: the comparison is with the
    // last committed opacity, 1.0, which is also what undo restores.
    note->updateFillOpacity(0.4);
    EXPECT_EQ(stack->count(), 1);
    note->updateFillOpacity(0.4);
    EXPECT_EQ(stack->count(), 1) << "the committed value again pushes nothing";
    stack->undo();
    EXPECT_DOUBLE_EQ(note->fillOpacity(), 1.0);
    stack->redo();
    const struct
    {
        // Widths are kept between 1 and 12, and a step is pushed only if the limited width differs
        // from the present one. A new note has width 1, so asking for 0 changes nothing; 20
        // becomes 12, and 12 again adds no step. The order of the rows matters, as each starts
        // from the width before it.
        int asked;
        int width;
        int steps;
    } widths[] = {{0, 1, 0}, {20, 12, 1}, {12, 12, 0}, {5, 5, 1}};
    for (const auto& row : widths) {
        const int before = stack->count();
        note->updateBorderWidth(row.asked);
        EXPECT_EQ(note->borderWidth(), row.width) << row.asked;
        EXPECT_EQ(stack->count() - before, row.steps) << row.asked;
    }
    note->updateFillColor(SystemDocumentColor::CYAN);
    note->updateBorderColor(SystemDocumentColor::RED);
    note->updateFillColor(SystemDocumentColor::CYAN);
    // The last width must also be in the instance's data, from which the document is saved.
    EXPECT_EQ(note->instance()->data().value(QStringLiteral("borderWidth")).toInt(), 5);
    const QJsonObject data = note->exportData();
    EXPECT_EQ(data.value(QStringLiteral("fillColor")).toInt(), SystemDocumentColor::CYAN);
    EXPECT_EQ(data.value(QStringLiteral("borderColor")).toInt(), SystemDocumentColor::RED);
    // Loading: alignment in any case, defaults for what is missing or wrong.
    const struct
    {
        // An opacity of 7 is limited to 1.0 and a width of 40 to 12. An opacity that is not a
        // number gives 0.0, while a missing one gives 1.0. An unknown alignment such as "left" is
        // centred.
        QJsonObject data;
        Qt::Alignment alignment;
        double opacity;
        int width;
    } loads[] = {{{{"verticalAlignment", "TOP"}}, Qt::AlignTop, 1.0, 1},
                 {{{"verticalAlignment", "Bottom"}, {"fillOpacity", 7}}, Qt::AlignBottom, 1.0, 1},
                 {{{"verticalAlignment", "left"}, {"fillOpacity", "x"}, {"borderWidth", 40}}, Qt::AlignVCenter, 0.0, 12},
                 {{}, Qt::AlignVCenter, 1.0, 1}};
    for (const auto& load : loads) {
        // The same note is loaded each time, so a missing key must reset what the previous row
        // left: the last, empty row follows an opacity of 0.0 and a width of 12.
        note->updateFromData(load.data, false);
        EXPECT_EQ(note->verticalAlignment(), load.alignment);
        EXPECT_DOUBLE_EQ(note->fillOpacity(), load.opacity);
        EXPECT_EQ(note->borderWidth(), load.width);
    }
    // A plain text read from a document becomes HTML and asks for a save.
    handler->sethasNonUndoableChanges(false);
    note->updateFromData({{"text", "plain words"}}, true);
    EXPECT_TRUE(Qt::mightBeRichText(note->text()));
    EXPECT_TRUE(handler->hasNonUndoableChanges());
}

// A command whose note is gone changes nothing but stays on the stack, and applies again once the
// note is back in its view.
TEST_F(TextTool, CommandsOfAGoneNote)
{
    SystemViewToolInstance* instance = nullptr;
    TextController* note = place<TextController>(textPlugin(), {}, &instance);
    ASSERT_TRUE(note);
    note->updateText(QStringLiteral("kept"));
    UndoRedo* stack = UndoRedo::instance();
    ASSERT_EQ(stack->count(), 1);
    // Takes the instance out of the view without deleting it, so the note can still be read while
    // the command no longer finds it.
    view->_unregisterInstance(instance);
    // The stack steps back although the text stays. The redo below steps forward again, so that
    // the later undo meets the same command.
    stack->undo();
    EXPECT_EQ(note->text(), QStringLiteral("kept"));
    EXPECT_EQ(stack->count(), 1) << "the command stays on the stack";
    stack->redo();
    EXPECT_EQ(stack->count(), 1);
    // The command must look its note up at each run and not remember that it was gone.
    view->_registerInstance(instance);
    stack->undo();
    EXPECT_TRUE(note->text().isEmpty()) << "found again, the command undoes the edit";
    stack->redo();
    EXPECT_EQ(note->text(), QStringLiteral("kept"));
}
