import QtQuick

// The description has no entry.
BaseBlockEntry {
    implicitHeight: 0
}
