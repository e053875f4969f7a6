#pragma once

#include <QString>
#include <QtDebug>
#include <memory>

#include "undoredo/undoredo.h"

class Library;

namespace LibraryCommands {
// The library that edits resolve their elements in (the open document's, or the one a loader
// builds); null when there is none, after the warning "No current document" when asked.
Library* library(bool warnWhenMissing);
} // namespace LibraryCommands

// The uuid of what a creating command made: empty until its first redo succeeded, then wished
// again by every later redo so that the element keeps its uuid. The handler keeps a handle on it
// across the push, since a command that finds no document is dropped by the stack at once.
class CreatedUuid
{
public:
    QString value() const { return *_uuid; }
    std::shared_ptr<const QString> handle() const { return _uuid; }

protected:
    void _setCreatedUuid(const QString& uuid) { *_uuid = uuid; }

private:
    std::shared_ptr<QString> _uuid = std::make_shared<QString>();
};

// Creates one library element or removes it; redoCreates says which the redo does, and the undo
// does the other. uuid() is the element's: given from the start to a removal, obtained by the
// first redo of a creation.
class CreateOrRemoveCommand : public SystemDocumentUndoCommand, public CreatedUuid
{
public:
    QString uuid() const { return value(); }

protected:
    CreateOrRemoveCommand(bool redoCreates, QUndoCommand* parent)
        : SystemDocumentUndoCommand(parent)
        , _redoCreates(redoCreates)
    {
    }

    void _undo() override { _redoCreates ? _remove() : _create(); }
    void _redo() override { _redoCreates ? _create() : _remove(); }
    virtual void _create() = 0;
    virtual void _remove() = 0;

private:
    bool _redoCreates;
};

// Sets one value of one library element found by its uuid: redo sets the new value, undo the
// former one. The element is looked up by `Lookup` (null when gone, after its own warning) and
// changed by `Setter`; both are plain functions, so the command holds no pointer to the document.
// Obsolete when built with equal values.
template <typename Element, typename Value>
class LibraryValueCommand : public SystemDocumentUndoCommand
{
public:
    using Lookup = Element* (*)(Library* library, const QString& uuid);
    using Setter = void (*)(Element* element, const Value& value);

protected:
    LibraryValueCommand(const QString& uuid, const Value& value, const Value& previous, Lookup lookup, Setter setter,
                        QUndoCommand* parent)
        : SystemDocumentUndoCommand(parent)
        , _uuid(uuid)
        , _value(value)
        , _previous(previous)
        , _lookup(lookup)
        , _setter(setter)
    {
        if (_value == _previous)
            setObsolete(true);
    }

    void _undo() override { _set(_previous); }
    void _redo() override { _set(_value); }

private:
    void _set(const Value& value)
    {
        Library* library = LibraryCommands::library(true);
        Element* element = library ? _lookup(library, _uuid) : nullptr;
        if (!element) {
            _giveUp();
            return;
        }
        _setter(element, value);
    }

    QString _uuid;
    Value _value;
    Value _previous;
    Lookup _lookup;
    Setter _setter;
};
