import QtQuick
import Arbelo.SystemView

// A plug-in's agent created inside an agent, which stops being one.
ActionConflictsPopup {
    id: root
    objectName: "conflictsCreateInstanceFromPluginAt"
    property var parentGroup: null
    property point position
    property bool centerInstance: false
    property var plugin: null
    property bool usePluginData: true
    property var pluginData: ({})
    onAcceptAction: if (root.plugin) SystemViewManager.forceCreateInstanceFromPluginAt(root.parentGroup, root.position, root.centerInstance, root.plugin, root.usePluginData, root.pluginData)
    onClearData: {
        root.parentGroup = null
        root.plugin = null
        root.pluginData = {}
    }
}
