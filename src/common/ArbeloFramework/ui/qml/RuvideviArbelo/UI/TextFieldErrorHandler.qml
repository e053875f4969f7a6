import QtQuick
import RuvideviArbelo.UI 1.0

// A text field that validates its text: override isValid(text). While focused each edit updates
// the error state (red border and an error tooltip) and emits textIsValid or textIsNotValid; losing
// the focus emits one of them once more; a change of the text without the focus clears the error.
TextField {
    id: root

    property bool isInErrorState: false
    property string errorText: ""
    property int errorTooltipEdge: Qt.BottomEdge
    property color errorBorderColor: ArbeloTheme.error
    property real errorBorderWidth: 1

    signal textIsNotValid(string text)
    signal textIsValid(string text)

    function isValid(text) {
        return true;
    }

    function _check() {
        const valid = isValid(text);
        isInErrorState = !valid;
        if (valid)
            textIsValid(text);
        else
            textIsNotValid(text);
    }

    defaultBorderColor: isInErrorState ? errorBorderColor : defaultBackgroundColor
    hoveredBorderColor: isInErrorState ? errorBorderColor : hoveredBackgroundColor
    focusedBorderColor: isInErrorState ? errorBorderColor : focusedBackgroundColor
    defaultBorderWidth: isInErrorState ? errorBorderWidth : 0
    focusedBorderWidth: defaultBorderWidth
    hoveredBorderWidth: defaultBorderWidth

    onTextChanged: {
        if (activeFocus)
            _check();
        else
            isInErrorState = false;
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            _check();
    }

    ITooltip {
        id: errorTooltip
        objectName: "errorTooltip"
        text: root.errorText
        tailEdge: root.errorTooltipEdge === Qt.TopEdge ? Qt.BottomEdge : Qt.TopEdge
        x: 0
        y: root.errorTooltipEdge === Qt.TopEdge ? -height - 2 : root.height + 2
        visible: root.isInErrorState && root.activeFocus && root.errorText.length > 0 && root.Window.window !== null
    }
}
