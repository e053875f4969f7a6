// A text layer: a Qt Quick text styled by a text style; its own `textBehaviour` decides wrapping
// and eliding. `resetBindings` set to true restores the style bindings after assignments.
import QtQuick 2.15
import ZkSketchQuick 1.0

Text {
    id: root

    property SketchTextStyle textStyle: null
    property int textBehaviour: SketchTextBehaviour.AutoWidth
    property bool resetBindings: false

    wrapMode: textBehaviour === SketchTextBehaviour.AutoWidth ? Text.NoWrap : Text.Wrap
    elide: textBehaviour === SketchTextBehaviour.FixedSize ? Text.ElideRight : Text.ElideNone

    opacity: textStyle ? textStyle.opacity : 1.0
    color: textStyle ? textStyle.color : "#000000"
    font: textStyle ? textStyle.font : Qt.application.font
    horizontalAlignment: textStyle ? textStyle.horizontalAlignment : Text.AlignLeft
    verticalAlignment: textStyle ? textStyle.verticalAlignment : Text.AlignTop
    lineHeightMode: textStyle ? textStyle.lineHeightMode : Text.ProportionalHeight
    lineHeight: textStyle ? textStyle.lineHeight : 1.0

    onResetBindingsChanged: {
        if (!resetBindings)
            return;
        opacity = Qt.binding(function() { return root.textStyle ? root.textStyle.opacity : 1.0; });
        color = Qt.binding(function() { return root.textStyle ? root.textStyle.color : "#000000"; });
        font = Qt.binding(function() { return root.textStyle ? root.textStyle.font : Qt.application.font; });
        horizontalAlignment = Qt.binding(function() { return root.textStyle ? root.textStyle.horizontalAlignment : Text.AlignLeft; });
        verticalAlignment = Qt.binding(function() { return root.textStyle ? root.textStyle.verticalAlignment : Text.AlignTop; });
        lineHeightMode = Qt.binding(function() { return root.textStyle ? root.textStyle.lineHeightMode : Text.ProportionalHeight; });
        lineHeight = Qt.binding(function() { return root.textStyle ? root.textStyle.lineHeight : 1.0; });
    }
}
