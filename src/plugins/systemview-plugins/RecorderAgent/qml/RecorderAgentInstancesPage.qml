// The hosts of a recorder's instance, each with its command lines.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    hostItem: Component { RecorderAgentConfigItem {} }
}
