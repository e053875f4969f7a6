import QtQuick
import Arbelo.Class.OmbClass 1.0

// One argument of a service, edited through the service's operations.
ArgumentItem {
    id: root

    property var classObject: null

    onRenamed: name => controller.updateServiceArgumentName(classObject, owner, argument, name)
    onValueTypeChosen: valueType => controller.updateServiceArgumentValueType(classObject, owner, argument, valueType)
    onDescribe: description => OmbClassManager.updateServiceArgumentDescription(classObject, owner, argument, description)
    onDuplicate: controller.duplicateServiceArgument(classObject, owner, argument)
    onRemove: controller.deleteServiceArgument(classObject, owner, argument)
    onAddAt: index => controller.createServiceArgument(classObject, owner, index)
}
