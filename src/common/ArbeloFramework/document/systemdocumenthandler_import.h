#pragma once

// Records of the operations that bring ready-made content into a view (a system JSON, dropped
// library items, pasted instances and links).
#include <QRectF>

// What a drop payload holds: classes whose instances are agents by default, and among them
// classes whose instances can never stop being agents.
struct CreateInstancesFromDragNDropInfo {
    bool containsAgentInstances = false;
    bool containsPureAgentInstances = false;
};

// What a drop or a paste created, to bring into sight: the bounding box of the new instances in
// view coordinates and the zoom factor that undoes the content scales of their group and its
// ancestors. All zero when nothing was created.
struct CreatedInstancesArea {
    double scale = 0;
    QRectF area;
};
