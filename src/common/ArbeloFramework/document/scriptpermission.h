#pragma once

#include <QObject>
#include <QVariant>

// Whether the tools of a document may run its scripts (the script tool's library scripts, the
// snippet tool's snippets): false until the editor allows the document it shows (made, opened,
// dropped, recovered by the user), and taken back when a peer imports scripts into it, so that a
// document received from someone else runs no code of its own. Kept as a dynamic property of the
// document: its changes reach an event filter of the document as QEvent::DynamicPropertyChange
// events naming PROPERTY.
namespace ScriptPermission {

inline constexpr char PROPERTY[] = "_scriptToolsAllowed";

inline bool isAllowed(const QObject* document)
{
    return document && document->property(PROPERTY).toBool();
}

inline void setAllowed(QObject* document, bool allowed)
{
    if (document)
        document->setProperty(PROPERTY, allowed);
}

} // namespace ScriptPermission
