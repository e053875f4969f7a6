import QtQuick

// Entry of a section's header row: thin, so that an entry can be dropped in its place.
BaseBlockEntry {
    implicitHeight: 2
}
