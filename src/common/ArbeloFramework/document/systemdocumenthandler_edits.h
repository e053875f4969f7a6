#pragma once

// Helpers of the document handler's edit operations (private to the document module).
#include <QString>
#include <memory>

#include "undoredo/undoredo.h"

namespace SystemDocumentHandlerEdits {

// Opens the stack's macro on first use and closes it, when opened, at the end of the scope.
class LazyMacro
{
public:
    explicit LazyMacro(QString text, bool allowed = true)
        : _text(std::move(text))
        , _allowed(allowed)
    {
    }
    ~LazyMacro()
    {
        if (_opened)
            UndoRedo::instance()->endMacro();
    }
    void open()
    {
        if (_allowed && !_opened) {
            UndoRedo::instance()->beginMacro(_text);
            _opened = true;
        }
    }
    bool opened() const { return _opened; }
    LazyMacro(const LazyMacro&) = delete;
    LazyMacro& operator=(const LazyMacro&) = delete;

private:
    QString _text;
    bool _allowed;
    bool _opened = false;
};

// Pushes a creating command and returns the uuid it obtained, even when the stack dropped it.
template <typename Command>
QString pushCreation(Command* command)
{
    const std::shared_ptr<const QString> uuid = command->handle();
    UndoRedo::instance()->push(command);
    return *uuid;
}

} // namespace SystemDocumentHandlerEdits
