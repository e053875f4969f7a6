// A converted document read by the editor's framework, as the converter's
// tests and its fuzz target read it: the problems the document reader
// reports, and what the read document holds beyond what a new document
// already does (reserved packages, the classes of the class plug-ins).
//
// The programs load the editor's built-in plug-ins first (the library's class
// and requirement types, the container tool: loadBuiltInPlugins). Each
// container of the view gives way to its children before reading: the
// conversion counts the instances inside containers, and the containers apart.
// Needs a QCoreApplication.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <string>

#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "ombsysml.h"
#include "plugins/pluginmanager.h"

namespace ombsysml::reading {

// The editor's built-in plug-ins, loaded as the editor loads them at start.
inline void loadBuiltInPlugins() {
  PluginManager::instance()->initPlugins();
  PluginManager::instance()->loadPlugins();
}

inline const char* const kContainerTool = "com.ruvidevi.arbelo.tool.container";

// The children of a node with every container replaced by its own children.
inline QJsonArray liftContainers(const QJsonArray& children) {
  QJsonArray lifted;
  for (const QJsonValue& value : children) {
    QJsonObject child = value.toObject();
    const QJsonArray inner = liftContainers(child.value("children").toArray());
    if (child.value("tool").toString() == kContainerTool) {
      for (const QJsonValue& grandChild : inner) lifted.append(grandChild);
      continue;
    }
    if (child.contains("children")) child.insert("children", inner);
    lifted.append(child);
  }
  return lifted;
}

inline qsizetype countInstances(const SystemViewBaseInstance* instance) {
  qsizetype count = 0;
  if (const auto* group = qobject_cast<const SystemViewBaseGroupInstance*>(instance)) {
    for (const SystemViewBaseInstance* child : group->instances()) count += 1 + countInstances(child);
  }
  return count;
}

struct Read {
  QStringList errors;
  qsizetype classes = 0, packages = 0, requirements = 0, detailedTypes = 0, instances = 0, links = 0;

  // What the read document holds differs from what the conversion counted.
  bool differsFrom(const OmbsysmlCounts& counts) const {
    return classes != qsizetype(counts.classes) || packages != qsizetype(counts.packages) ||
           requirements != qsizetype(counts.requirements) ||
           detailedTypes != qsizetype(counts.detailedTypes) ||
           instances != qsizetype(counts.instances) || links != qsizetype(counts.links);
  }
};

inline Read readDocument(const std::string& text) {
  QJsonParseError parseError;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
  Read read;
  if (!json.isObject()) {
    read.errors << QStringLiteral("not a JSON object: ") + parseError.errorString();
    return read;
  }
  QJsonObject root = json.object();
  QJsonArray views = root.value("systemViews").toArray();
  for (qsizetype i = 0; i < views.size(); ++i) {
    QJsonObject view = views.at(i).toObject();
    if (view.contains("children")) view.insert("children", liftContainers(view.value("children").toArray()));
    views[i] = view;
  }
  root.insert("systemViews", views);

  QList<JsonDocumentError> errors;
  std::unique_ptr<SystemDocument> empty(SystemDocumentFile::fromJson(QJsonDocument(QJsonObject()), errors, QString()));
  std::unique_ptr<SystemDocument> document(SystemDocumentFile::fromJson(QJsonDocument(root), errors, QString()));
  SystemDocumentHandler::instance()->_setlibrary(nullptr);
  for (const JsonDocumentError& error : errors) read.errors << error.message();
  if (!document || !empty) {
    read.errors << QStringLiteral("no document");
    return read;
  }
  Library* library = document->library();
  read.classes = library->classesList().size() - empty->library()->classesList().size();
  read.packages = library->packagesList().size() - empty->library()->packagesList().size();
  read.requirements = library->requirementsList().size();
  read.detailedTypes = library->detailedTypesList().size();
  for (SystemView* view : document->systemViews()) {
    read.instances += countInstances(view->rootInstance());
    read.links += view->links().size();
  }
  return read;
}

}  // namespace ombsysml::reading
