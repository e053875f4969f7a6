import QtQuick

// The header of one element block.
ElementHeader {}
