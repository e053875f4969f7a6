#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <utility>

#include "undoredo/undoredo.h"

class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;

// Takes an instance (its content and every uuid with it) out of its group into another group of
// the same view, its top left corner at a point of that group's content, at a z there; undo puts it back where it was (position, z, place among its siblings, and the content
// scale its former group had while it held it). The groups around its new place grow to show it
// (as around an instance added at a point), and undo puts them back. Links are the handler's
// business.
class MoveInstanceIntoGroupCommand : public SystemDocumentUndoCommand
{
public:
    MoveInstanceIntoGroupCommand(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* group,
                                 const QPointF& position, double z, QUndoCommand* parent = nullptr);
    ~MoveInstanceIntoGroupCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QString _instanceUuid;
    QString _fromUuid;
    QString _toUuid;
    QPointF _fromPosition;
    QPointF _toPosition;
    double _fromZ;
    double _toZ;
    qsizetype _fromIndex;
    double _fromContentScale;
    // The rectangles that the groups around the new place had before they grew, by uuid.
    QList<std::pair<QString, QRectF>> _grown;
};
