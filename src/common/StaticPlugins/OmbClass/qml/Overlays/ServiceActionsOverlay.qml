import QtQuick

// Actions of a hovered or focused service: the same four as a reply's.
ReplyActionsOverlay {
    prefix: "service"
}
