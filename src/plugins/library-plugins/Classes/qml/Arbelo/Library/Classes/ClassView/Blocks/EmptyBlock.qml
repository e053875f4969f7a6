import QtQuick

// The header row of a section: lets an empty section stay in the list.
BaseBlock {
    noHeader: true
    emptyBlock: true
}
