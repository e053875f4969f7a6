import QtQuick
import RuvideviArbelo 1.0
import Arbelo.UI.Sketch 1.0

// The value constraint of an IO, as a line of text: its kind, then its value, or for a range its
// low and high bounds ("Constraint: RANGE [0, 10]"). An IO without a constraint (or an IO of a
// class type that has none) shows nothing and takes no room.
Item {
    id: root

    // An IO of the library; its constraint is read from its `constraintType` and `constraintValue`.
    property QtObject io: null
    property color textColor: ArbeloUISketchTheme.grey10
    property int pixelSize: 14

    readonly property int constraintType: io !== null && io.constraintType !== undefined ? io.constraintType
                                                                                          : IOConstraintType.NONE
    readonly property bool hasConstraint: constraintType !== IOConstraintType.NONE
    readonly property string valueText: {
        const value = io !== null ? io.constraintValue : undefined;
        if (!hasConstraint || value === undefined || value === null)
            return "";
        if (constraintType === IOConstraintType.RANGE)
            return "[%1, %2]".arg(value.x).arg(value.y);
        return String(value);
    }
    readonly property string text: hasConstraint ? qsTr("Constraint: %1 %2").arg(IOConstraintType.enumToString(constraintType))
                                                                            .arg(valueText).trim()
                                                 : ""

    visible: hasConstraint
    implicitWidth: hasConstraint ? label.implicitWidth : 0
    implicitHeight: hasConstraint ? label.implicitHeight : 0

    Text {
        id: label
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: root.text
        color: root.textColor
        font.pixelSize: root.pixelSize
    }
}
