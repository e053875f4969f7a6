// A state group that applies `targetState` one event-loop turn late: several changes within one
// turn give one state change, to the last value.
import QtQuick 2.15

StateGroup {
    id: group

    property string targetState: ""
    property Timer timer: Timer {
        interval: 0
        onTriggered: group.state = group.targetState
    }

    onTargetStateChanged: timer.restart()
}
