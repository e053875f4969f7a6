// A list of log records with a level filter, a header row and "CLEAR LOGS".
import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0

Rectangle {
    id: root
    color: "#1c1d26"

    property string title: ""
    property bool logsAreClickable: false
    property alias logs: filter.sourceModel
    property alias possibleTypes: filter.possibleTypes
    readonly property alias filteredLogs: filter
    readonly property alias listView: list

    signal clearLogs()
    signal logClicked(var log)

    function typeToColor(type) { return "#ffffff" }

    property bool _wasAtEnd: true
    function positionListViewAtEndIfNeeded() {
        if (_wasAtEnd)
            list.positionViewAtEnd()
    }

    SortFilterLogs { id: filter }

    Text {
        id: titleText
        visible: root.title !== ""
        x: 10; y: 10
        text: root.title
        textFormat: Text.PlainText
        color: "#ffffff"
        font.pixelSize: 16
        font.bold: true
    }

    DropDownSelectLogTypes {
        id: typesDropDown
        objectName: "logTypesDropDown"
        anchors { top: parent.top; right: parent.right; topMargin: 10; rightMargin: 20 }
        width: 200; height: 25
        possibleTypes: filter.possibleTypes
        selectedTypes: filter.selectedTypes
        typeToColor: root.typeToColor
        onSelectAll: filter.selectAllTypes()
        onUnselectAll: filter.unselectAllTypes()
        onSelectType: (type) => filter.selectType(type)
        onUnselectType: (type) => filter.unselectType(type)
        z: 2
    }

    Item {
        id: header
        anchors { top: typesDropDown.bottom; left: parent.left; right: parent.right; topMargin: 10 }
        height: 33
        Text { x: 10; width: 150; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Date"); color: "#9f9f9f"; font.bold: true }
        Text { x: 160; width: 70; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Type"); color: "#9f9f9f"; font.bold: true }
        Text { x: 230; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Log"); color: "#9f9f9f"; font.bold: true }
        Button {
            objectName: "clearLogsButton"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            height: 25
            text: qsTr("CLEAR LOGS")
            enabled: root.logs !== null && root.logs !== undefined && root.logs.count > 0
            onClicked: root.clearLogs()
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#4e5156" }
    }

    ListView {
        id: list
        objectName: "logsList"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; rightMargin: 20 }
        clip: true
        model: filter
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        onContentYChanged: root._wasAtEnd = atYEnd
        onContentHeightChanged: if (root._wasAtEnd) positionViewAtEnd()
        delegate: LogItem {
            width: ListView.view.width
            log: model.QtObject
            typeColor: root.typeToColor(log ? log.typeAsInt : 0)
            clickable: root.logsAreClickable
            listHeight: list.height
            listY: y - list.contentY
            onClicked: root.logClicked(log)
        }
    }
}
