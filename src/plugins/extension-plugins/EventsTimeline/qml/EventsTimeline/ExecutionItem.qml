import QtQuick
import RuvideviArbelo 1.0

// One execution mark of an event: a 14-pixel diamond, orange when it ran, dark with a border when
// its conditions held it back, grey while only planned.
Item {
    id: mark

    property var execution: null
    readonly property int state_: execution ? execution.state : EventExecutionState.NOMINAL

    objectName: "execution_" + (execution ? execution.time : "")
    width: 14; height: 14
    Rectangle {
        anchors.centerIn: parent
        width: 10; height: 10; rotation: 45
        color: mark.state_ === EventExecutionState.EXECUTED ? "#f27c21"
             : mark.state_ === EventExecutionState.NOT_EXECUTED ? "#121212" : "#8a8a92"
        border.color: "#c8c8c8"
        border.width: mark.state_ === EventExecutionState.NOT_EXECUTED ? 1 : 0
    }
}
