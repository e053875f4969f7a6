/*
 * Declares the undo commands of a text note, one for each property that can be edited. The base
 * class turns undo and redo into one lookup of the controller, and a subclass only says how to
 * apply its old or new value. Only the text command takes part in merging, so that successive
 * edits of a note can become one step.
 */
#pragma once

#include "global/arbeloenums.h"
#include "undoredo/undoredo.h"

class TextController;

// The base of the note's undo commands: it keeps the uuids of the view and of the tool instance,
// never the controller, and finds the controller again at every undo and redo.
class BaseUpateTextUndoCommand : public SystemDocumentUndoCommand
{
public:
    // Expects a controller whose instance is placed in a view; both uuids are taken from there.
    BaseUpateTextUndoCommand(TextController* controller, QUndoCommand* parent = nullptr);

    QString viewUuid() const { return _viewUuid; }
    QString instanceUuid() const { return _instanceUuid; }

protected:
    // Final, so that a subclass cannot skip the lookup; it supplies _customAction instead.
    void _undo() final { _action(true); }
    void _redo() final { _action(false); }
    void _action(bool undo);
    // Applies the old value (undo) or the new one.
    virtual void _customAction(TextController* controller, bool undo) = 0;

private:
    // Both uuids are needed, because the instance is searched for inside its view.
    QString _viewUuid;
    QString _instanceUuid;
};

class UpdateTextValueCommand : public BaseUpateTextUndoCommand
{
public:
    // Qt's undo stack offers a command for merging only to one with the same id, so another
    // mergeable command needs a different number.
    static constexpr int COMMAND_ID = 2000;
    UpdateTextValueCommand(TextController* controller, const QString& text, QUndoCommand* parent = nullptr);
    int id() const override { return COMMAND_ID; }
    QString newText() const { return _new; }

protected:
    bool _mergeWith(const QUndoCommand* other) override;
    void _customAction(TextController* controller, bool undo) override;

private:
    // After a merge this is still the text from before the first edit.
    QString _old;
    QString _new;
};

class UpdateTextVerticalAlignmentCommand : public BaseUpateTextUndoCommand
{
public:
    UpdateTextVerticalAlignmentCommand(TextController* controller, Qt::Alignment alignment, QUndoCommand* parent = nullptr);

protected:
    void _customAction(TextController* controller, bool undo) override;

private:
    Qt::Alignment _old;
    // Kept as passed in; the controller normalises it when it is applied.
    Qt::Alignment _new;
};

class UpdateTextFillColorCommand : public BaseUpateTextUndoCommand
{
public:
    UpdateTextFillColorCommand(TextController* controller, SystemDocumentColor::Value value, QUndoCommand* parent = nullptr);

protected:
    void _customAction(TextController* controller, bool undo) override;

private:
    SystemDocumentColor::Value _old;
    SystemDocumentColor::Value _new;
};

class UpdateTextBorderColorCommand : public BaseUpateTextUndoCommand
{
public:
    UpdateTextBorderColorCommand(TextController* controller, SystemDocumentColor::Value value, QUndoCommand* parent = nullptr);

protected:
    void _customAction(TextController* controller, bool undo) override;

private:
    SystemDocumentColor::Value _old;
    SystemDocumentColor::Value _new;
};

class UpdateTextFillOpacityCommand : public BaseUpateTextUndoCommand
{
public:
    // The caller supplies oldValue, the last committed opacity, because the controller may already
    // show a previewed one.
    UpdateTextFillOpacityCommand(TextController* controller, double oldValue, double newValue, QUndoCommand* parent = nullptr);

protected:
    void _customAction(TextController* controller, bool undo) override;

private:
    double _old;
    double _new;
};

class UpdateTextBorderWidthCommand : public BaseUpateTextUndoCommand
{
public:
    // Here too oldValue is the committed width, not the one the controller may be previewing.
    UpdateTextBorderWidthCommand(TextController* controller, int oldValue, int newValue, QUndoCommand* parent = nullptr);

protected:
    void _customAction(TextController* controller, bool undo) override;

private:
    int _old;
    int _new;
};
