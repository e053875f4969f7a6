import QtQuick
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0

// Entry of one argument in the table of contents: its name and value type.
Text {
    property var argument: null

    objectName: "argumentEntry_" + (argument ? argument.name : "")
    height: 20
    elide: Text.ElideRight
    text: argument ? argument.name + " : " + IOValueType.enumToString(argument.valueType) : ""
    font.pixelSize: 12
    color: ArbeloUISketchTheme.grey10
}
