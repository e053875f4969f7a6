/*
 * Carries out the undoable changes of a text note. Each command stores an old and a new value;
 * undo and redo both reach _action, which looks up the document, the view, the instance and its
 * controller in turn and hands the controller to _customAction. Text, alignment and colour
 * commands read the old value from the controller when built, so they must be built before the
 * change is applied. Opacity and border width receive it from the caller, since a preview may
 * already have changed the controller. A command whose two values are equal marks itself obsolete.
 */
#include "textcommands.h"

#include <QDebug>

#include "document/system/systemview.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "textcontroller.h"

BaseUpateTextUndoCommand::BaseUpateTextUndoCommand(TextController* controller, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    // In release builds the assert is gone and the checks below leave the uuids empty instead.
    Q_ASSERT(controller && controller->instance() && controller->instance()->systemView());
    if (controller && controller->instance()) {
        _instanceUuid = controller->instance()->uuid();
        if (controller->instance()->systemView())
            _viewUuid = controller->instance()->systemView()->uuid();
    }
}

// A note that cannot be found is only reported: the command changes nothing and stays on the stack,
// so that it applies again once the note is back (its deletion undone).
void BaseUpateTextUndoCommand::_action(bool undo)
{
    // The current document is asked for at each undo and redo, so no pointer is kept that could
    // outlive its object.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!document) {
        qWarning() << "No current document";
        return;
    }
    SystemView* view = document->getSystemViewForUUID(_viewUuid);
    if (!view) {
        qWarning() << "SystemView" << _viewUuid << "does not exist";
        return;
    }
    SystemViewBaseInstance* instance = view->getInstanceByUuid(_instanceUuid);
    if (!instance) {
        qWarning() << "Instance" << _instanceUuid << "does not exist in SystemView" << _viewUuid;
        return;
    }
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << _instanceUuid << "is not a tool instance in SystemView" << _viewUuid;
        return;
    }
    auto* controller = qobject_cast<TextController*>(tool->controller());
    if (!controller) {
        qWarning() << "Instance" << _instanceUuid << "is not a text tool in SystemView" << _viewUuid;
        return;
    }
    _customAction(controller, undo);
}

UpdateTextValueCommand::UpdateTextValueCommand(TextController* controller, const QString& text, QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(controller ? controller->text() : QString())
    , _new(text)
{
    setText(QStringLiteral("Update text"));
    setObsolete(_old == _new);
}

bool UpdateTextValueCommand::_mergeWith(const QUndoCommand* other)
{
    const auto* later = dynamic_cast<const UpdateTextValueCommand*>(other);
    // Edits of another note, or of a note in another view, stay separate steps.
    if (!later || later->viewUuid() != viewUuid() || later->instanceUuid() != instanceUuid())
        return false;
    // The older command keeps its own _old: "A" to "AB" merged with "AB" to "ABC" becomes "A" to
    // "ABC", undone in one step.
    _new = later->newText();
    // Edits that cancel out leave nothing to undo: "A" to "AB" followed by "AB" to "A".
    if (_old == _new)
        setObsolete(true);
    return true;
}

void UpdateTextValueCommand::_customAction(TextController* controller, bool undo)
{
    controller->settext(undo ? _old : _new);
}

UpdateTextVerticalAlignmentCommand::UpdateTextVerticalAlignmentCommand(TextController* controller, Qt::Alignment alignment,
                                                                       QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(controller ? controller->verticalAlignment() : Qt::AlignVCenter)
    , _new(alignment)
{
    setObsolete(_old == _new);
}

void UpdateTextVerticalAlignmentCommand::_customAction(TextController* controller, bool undo)
{
    // The setter normalises the value, so an alignment other than top or bottom is applied as
    // centre.
    controller->setverticalAlignment(undo ? _old : _new);
}

UpdateTextFillColorCommand::UpdateTextFillColorCommand(TextController* controller, SystemDocumentColor::Value value,
                                                       QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(controller ? controller->fillColor() : SystemDocumentColor::GREY)
    , _new(value)
{
    setObsolete(_old == _new);
}

void UpdateTextFillColorCommand::_customAction(TextController* controller, bool undo)
{
    controller->setfillColor(undo ? _old : _new);
}

UpdateTextBorderColorCommand::UpdateTextBorderColorCommand(TextController* controller, SystemDocumentColor::Value value,
                                                           QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(controller ? controller->borderColor() : SystemDocumentColor::NONE)
    , _new(value)
{
    setObsolete(_old == _new);
}

void UpdateTextBorderColorCommand::_customAction(TextController* controller, bool undo)
{
    controller->setborderColor(undo ? _old : _new);
}

UpdateTextFillOpacityCommand::UpdateTextFillOpacityCommand(TextController* controller, double oldValue, double newValue,
                                                           QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(oldValue)
    , _new(newValue)
{
    // qFuzzyCompare is relative and does not work against 0, so both values are shifted by 1: an
    // opacity of 0 can then be compared.
    setObsolete(qFuzzyCompare(1 + _old, 1 + _new));
}

void UpdateTextFillOpacityCommand::_customAction(TextController* controller, bool undo)
{
    controller->setfillOpacity(undo ? _old : _new);
    // TextController::updateFillOpacity takes its old value from the stored data, so the data has
    // to follow each undo and redo. This save adds no undo step of its own.
    controller->saveDataSilently();
}

UpdateTextBorderWidthCommand::UpdateTextBorderWidthCommand(TextController* controller, int oldValue, int newValue,
                                                           QUndoCommand* parent)
    : BaseUpateTextUndoCommand(controller, parent)
    , _old(oldValue)
    , _new(newValue)
{
    setObsolete(_old == _new);
}

void UpdateTextBorderWidthCommand::_customAction(TextController* controller, bool undo)
{
    controller->setborderWidth(undo ? _old : _new);
    // Saved for the same reason as the opacity: updateBorderWidth compares with the stored width.
    controller->saveDataSilently();
}
