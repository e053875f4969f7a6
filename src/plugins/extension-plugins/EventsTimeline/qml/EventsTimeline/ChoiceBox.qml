import QtQuick
import QtQuick.Controls

// A choice among objects (shown by `textRole`) or strings, with a placeholder while nothing is
// chosen. The choice follows `chosen`; a person's pick is announced by `picked`.
ComboBox {
    id: box

    property var options: []
    property var chosen: null
    property string placeholder: ""
    signal picked(var value)

    implicitHeight: 26
    model: options
    currentIndex: options.indexOf(chosen)
    displayText: currentIndex < 0 ? placeholder : currentText
    delegate: ItemDelegate {
        readonly property string label: box.textRole ? modelData[box.textRole] : modelData
        objectName: "option_" + label
        width: box.width
        height: 26
        text: label
        highlighted: box.highlightedIndex === index
    }
    onActivated: (index) => box.picked(box.options[index])
}
