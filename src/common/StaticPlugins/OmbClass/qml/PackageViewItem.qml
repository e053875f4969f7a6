import QtQuick
import Arbelo.Library.Classes 1.0

// Page of a package of this type: the library's default package page.
DefaultPackageViewItem {
    objectName: "ombPackageViewItem"
}
