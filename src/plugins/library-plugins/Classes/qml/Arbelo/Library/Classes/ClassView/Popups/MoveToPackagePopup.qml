import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.Library 1.0 as L

// The library's move popup for a package or class of `library`: its packages by full name, and a
// destination refused when it already holds a class (for a class) or a package (for a package)
// of the moved element's name.
L.MoveToPackagePopup {
    property var library: null

    comboBoxErrorElementName: qsTr("Class")
    sortFilter: SortFilterPackageOrClassByFullyQualifiedName {
        sourceModel: library ? library.packages : null
        sortOrder: Qt.AscendingOrder
    }
    comboBoxNameVerification: (packagePath) => {
        if (!library || !packageOrElement)
            return false;
        return isPackage ? library.isPackageNameAlreadyUsedIn(packagePath, packageOrElement.name)
                         : library.isClassNameAlreadyUsedIn(packagePath, packageOrElement.name);
    }
}
