// The undo stack: its limit from the settings, the count of unsaved changes that its commands
// move, and the dropping of the last command.
#include <QSignalSpy>

#include "documentedits_test_support.h"
#include "document/system/systemview.h"
#include "global/arbelosettings.h"

using namespace DocumentEditsTest;

namespace {
class UndoStackFixture : public DocumentEditsFixture
{
protected:
    void rename(const char* name) { handler->updatePackageOrRequirementName(r1, name); }
};
} // namespace

TEST_F(UndoStackFixture, ChangesFollowTheCommandsAndTheSavedState)
{
    QSignalSpy changed(handler, &SystemDocumentHandler::hasChangesChanged);
    rename("a");
    EXPECT_EQ(handler->changesCount(), 1);
    EXPECT_TRUE(handler->hasChanges());
    stack->undo();
    EXPECT_EQ(handler->changesCount(), 0);
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_EQ(changed.count(), 2);

    // Saved after one edit: undoing past the saved state is a change, redoing back is none.
    stack->redo();
    handler->resetChangesCount();
    stack->undo();
    EXPECT_EQ(handler->changesCount(), -1);
    EXPECT_TRUE(handler->hasChanges());
    stack->redo();
    EXPECT_FALSE(handler->hasChanges());

    // Undoing past the saved state and then editing brings the count back to 0, but the saved
    // state can no longer be reached: the document stays changed until the next save.
    stack->undo();
    rename("b");
    EXPECT_EQ(handler->changesCount(), 0);
    EXPECT_TRUE(handler->hasChanges());
    stack->undo();
    EXPECT_TRUE(handler->hasChanges());
    handler->resetChangesCount();
    EXPECT_FALSE(handler->hasChanges());

    // A macro of three commands counts three, and its undo takes all three back.
    stack->beginMacro("three");
    rename("c");
    rename("d");
    handler->updatePackageOrRequirementDescription(r1, "text");
    stack->endMacro();
    EXPECT_EQ(handler->changesCount(), 3);
    stack->undo();
    EXPECT_EQ(handler->changesCount(), 0);
    EXPECT_FALSE(handler->hasChanges());

    // Changes made outside the stack keep the document changed whatever the stack does.
    handler->sethasNonUndoableChanges(true);
    stack->redo();
    stack->undo();
    EXPECT_TRUE(handler->hasChanges());
    handler->clearCurrentDocument();
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_FALSE(handler->hasNonUndoableChanges());
    EXPECT_EQ(handler->changesCount(), 0);
}

// An edit that changes nothing (here data given to an instance that is no tool: the handler hands
// the stack a command with nothing to do) takes nothing from the history: what was undone can
// still be redone, and the saved state can still be reached.
TEST_F(UndoStackFixture, AnEditThatChangesNothingKeepsWhatWaitsForRedo)
{
    if (!handler->currentSystemView())
        handler->createSystemView();
    SystemView* view = handler->currentSystemView();
    ASSERT_TRUE(view);
    SystemViewBaseInstance* instance = view->getInstanceByUuid(handler->createInstanceFromClass(
        view, nullptr, QPointF(10, 10), false, systemClass, systemClass->color(), systemClass->icon(), "A", false));
    ASSERT_TRUE(instance);
    stack->clear();
    handler->resetChangesCount();
    rename("a");
    rename("b");
    stack->undo();
    stack->undo();
    EXPECT_FALSE(handler->hasChanges());
    handler->updateInstanceData(instance, QJsonObject{{"k", 1}});
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(stack->canRedo());
    EXPECT_EQ(stack->cleanIndex(), 0);
    EXPECT_FALSE(handler->hasChanges());
    stack->redo();
    stack->redo();
    EXPECT_EQ(r1->name(), QStringLiteral("b"));
    stack->undo();
    stack->undo();
    EXPECT_EQ(r1->name(), QStringLiteral("R1"));
    EXPECT_FALSE(handler->hasChanges());
}

// A change outside the stack made while a command runs (a repair, a reaction to the network) keeps
// the document changed, whatever the stack does afterwards, until it is saved.
TEST_F(UndoStackFixture, AChangeOutsideTheStackDuringACommandStays)
{
    struct RaisingCommand : SystemDocumentUndoCommand {
        void _redo() override { SystemDocumentHandler::instance()->sethasNonUndoableChanges(true); }
        void _undo() override {}
    };
    ASSERT_FALSE(handler->hasNonUndoableChanges());
    stack->push(new RaisingCommand);
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    stack->undo();
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    EXPECT_TRUE(handler->hasChanges());
    handler->resetChangesCount();
    EXPECT_FALSE(handler->hasChanges());
}

TEST_F(UndoStackFixture, LimitComesFromTheSettings)
{
    EXPECT_EQ(ArbeloSettings::instance()->undoLimit(), 100);
    EXPECT_EQ(stack->undoLimit(), 100);
    ArbeloSettings::instance()->setundoLimit(3);
    EXPECT_TRUE(stack->applyUndoLimitFromSettings());
    for (const char* name : {"a", "b", "c", "d", "e"})
        rename(name);
    EXPECT_EQ(stack->count(), 3);
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(r1->name(), "b"); // the two oldest edits were dropped
    EXPECT_TRUE(handler->hasChanges());
    // The limit does not change while the stack holds commands.
    ArbeloSettings::instance()->setundoLimit(100);
    EXPECT_FALSE(stack->applyUndoLimitFromSettings());
    EXPECT_EQ(stack->undoLimit(), 3);
    stack->clear();
    EXPECT_TRUE(stack->applyUndoLimitFromSettings());
    EXPECT_EQ(stack->undoLimit(), 100);
}

TEST_F(UndoStackFixture, UndoAndRemoveLastCommand)
{
    stack->undoAndRemoveLastCommand(); // nothing to undo: nothing happens
    EXPECT_EQ(stack->count(), 0);
    rename("a");
    rename("b");
    stack->undoAndRemoveLastCommand();
    EXPECT_EQ(r1->name(), "a");
    EXPECT_EQ(stack->count(), 1);
    EXPECT_FALSE(stack->canRedo());
    // With a command waiting for redo, the one undone and dropped is the next one to undo.
    rename("c");
    stack->undo();
    stack->undoAndRemoveLastCommand();
    EXPECT_EQ(r1->name(), "R1");
    EXPECT_EQ(handler->changesCount(), 0);
}
