import QtQuick

// A row of the events panel for an event. The panel does not use it: its rows are
// `AbstractEventsPanelItem`, which takes an event or a pattern alike.
AbstractEventsPanelItem {
    property var event: null

    item: event
}
