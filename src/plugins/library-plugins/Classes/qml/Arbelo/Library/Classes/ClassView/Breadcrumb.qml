import QtQuick

// Strip reserved above the page header.
Item {
    implicitHeight: 12
}
