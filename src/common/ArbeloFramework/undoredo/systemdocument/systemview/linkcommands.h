#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "document/system/systemviewbaseinstance.h"
#include "global/ioenums.h"
#include "undoredo/undoredo.h"

class SystemView;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewLink;

// One link described by its two ends, in a form that outlives the link object: the uuids of its
// instances and the kind and name of each IO. A link is always found again by its ends (a link
// object's address is never kept: a new link may be given the address of a deleted one).
struct UndoRedoLinkInfo {
    UndoRedoLinkInfo() = default;
    explicit UndoRedoLinkInfo(SystemViewLink* link);

    // The link of the view joining these ends, or null (no warning).
    SystemViewLink* find(SystemView* view) const;
    // Deletes the link of the view joining these ends; false, with a warning, when there is none.
    bool deleteLink(SystemView* view) const;

    QString sourceUuid;
    QString sourceIOName;
    SystemViewIOSubType::Value sourceIOSubType = SystemViewIOSubType::INPUT;
    QString destinationUuid;
    QString destinationIOName;
    SystemViewIOSubType::Value destinationIOSubType = SystemViewIOSubType::INPUT;
};

// Base of the commands on one link: its view and its two ends.
class LinkUndoCommand : public SystemDocumentUndoCommand
{
protected:
    LinkUndoCommand(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO, SystemViewBaseInstance* destination,
                    SystemViewBaseIO* destinationIO, QUndoCommand* parent);

    // Creates the link between the two ends (connected, so running agents are asked to map);
    // false after a warning.
    bool _createLink(const char* failure);
    // Deletes the link joining the two ends; false after a warning.
    bool _deleteLink(const char* arrow, const char* missing);

    QString _systemViewUuid;
    UndoRedoLinkInfo _ends;
    // Whether the link exists as far as this command knows: made by its last redo (creation) or
    // there to delete (deletion).
    bool _hasLink = false;
};

// Creates one link between two IOs, the first end as the source (the caller orders the ends).
class CreateLinkCommand : public LinkUndoCommand
{
public:
    CreateLinkCommand(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1, SystemViewBaseInstance* instance2,
                      SystemViewBaseIO* io2, QUndoCommand* parent = nullptr);
    ~CreateLinkCommand() override;

protected:
    void _undo() override;
    void _redo() override;
};

// Deletes one link; undo creates it again between the same IOs.
class DeleteLinkCommand : public LinkUndoCommand
{
public:
    explicit DeleteLinkCommand(SystemViewLink* link, QUndoCommand* parent = nullptr);
    ~DeleteLinkCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    // The link's place in its view's list: undo puts it back there.
    qsizetype _index = -1;
};

// Creates the links of a JSON array (a paste) in one view. Obsolete when the array is empty.
class CreateLinksFromJsonCommand : public SystemDocumentUndoCommand
{
public:
    CreateLinksFromJsonCommand(SystemView* systemView, const QJsonArray& links, QUndoCommand* parent = nullptr);
    ~CreateLinksFromJsonCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QJsonArray _linksJson;
    QList<UndoRedoLinkInfo> _linksKeys;
};
