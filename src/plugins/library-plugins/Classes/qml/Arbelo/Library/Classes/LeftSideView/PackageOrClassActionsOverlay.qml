import QtQuick
import QtQuick.Controls
import Arbelo.Library 1.0
import Arbelo.UI.Sketch 1.0

// The hover actions of a row of the classes tree: open, add (packages), and a menu to duplicate,
// move or delete the row's package or class. Rows ask for it with the tag "classOrPackage".
PackageOrElementActionsOverlay {
    id: root

    // The row the actions apply to: the one the menu was opened for while it is open.
    readonly property Item row: heldTarget ? heldTarget : target
    readonly property var packageOrClass: row ? row.element : null
    readonly property string word: packageOrClass && packageOrClass.isPackage ? qsTr("package") : qsTr("class")

    signal openPackageOrClass(var packageOrClass)
    signal duplicatePackageOrClass(var packageOrClass)
    signal movePackageOrClassTo(var packageOrClass)
    signal deletePackageOrClass(var packageOrClass)
    signal createPackageOrClassIn(var packageOrClass)

    objectName: "rowActions"
    tag: "classOrPackage"
    showAddButton: packageOrClass !== null && packageOrClass.isPackage
    textColor: row && row.selected ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite

    onOpenClicked: if (packageOrClass) openPackageOrClass(packageOrClass)
    onAddClicked: if (packageOrClass) createPackageOrClassIn(packageOrClass)

    menuContentData: [
        MenuItem {
            objectName: "rowDuplicateAction"
            text: qsTr("Duplicate %1").arg(root.word)
            onTriggered: if (root.packageOrClass) root.duplicatePackageOrClass(root.packageOrClass)
        },
        MenuItem {
            objectName: "rowMoveAction"
            text: qsTr("Move to package...")
            onTriggered: if (root.packageOrClass) root.movePackageOrClassTo(root.packageOrClass)
        },
        MenuItem {
            objectName: "rowDeleteAction"
            text: qsTr("Delete %1").arg(root.word)
            onTriggered: if (root.packageOrClass) root.deletePackageOrClass(root.packageOrClass)
        }
    ]
}
