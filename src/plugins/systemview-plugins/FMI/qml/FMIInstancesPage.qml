// The hosts of an FMU wrapper's instance, each with its command lines.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    hostItem: Component { FMIConfigItem {} }
}
