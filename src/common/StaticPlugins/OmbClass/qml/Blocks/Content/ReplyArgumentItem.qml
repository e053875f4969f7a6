import QtQuick
import Arbelo.Class.OmbClass 1.0

// One argument of a reply (its owner), edited through the reply's operations.
ArgumentItem {
    id: root

    property var classObject: null
    property var service: null

    onRenamed: name => controller.updateReplyArgumentName(classObject, service, owner, argument, name)
    onValueTypeChosen: valueType => controller.updateReplyArgumentValueType(classObject, service, owner, argument, valueType)
    onDescribe: description => OmbClassManager.updateReplyArgumentDescription(classObject, service, owner, argument, description)
    onDuplicate: controller.duplicateReplyArgument(classObject, service, owner, argument)
    onRemove: controller.deleteReplyArgument(classObject, service, owner, argument)
    onAddAt: index => controller.createReplyArgument(classObject, service, owner, index)
}
