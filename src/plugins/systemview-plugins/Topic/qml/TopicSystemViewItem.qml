// A topic store in a system view: the framework's look of a class instance (its IO columns, names beside
// their connection points), without trigger points or children.
import QtQuick
import Arbelo.SystemView

ClassInstanceViewItem_NoTrigger_NoChildren {
}
