// The converted documents as the editor reads them: every fixture, and models
// written for what the reader checks (packages opened twice and nested, names
// used twice, parts of parts, ports, requirements across packages), converts
// to a document that the framework's document reader loads without a single
// problem and with the counts the converter announced.
//
// The container tool of the view comes with the editor's built-in plug-ins,
// which this program does not load: the reader would drop every container
// with what it holds.  The test therefore lifts the children of each
// container into its place before reading.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <memory>
#include <string>

#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "ombsysml.h"

namespace {

const char* const kContainerTool = "com.ruvidevi.arbelo.tool.container";

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void ensureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "ombsysml_converter_tests";
  static char* argv[] = {name, nullptr};
  qInstallMessageHandler(&quietMessages);
  new QCoreApplication(argc, argv);
}

// The children of a node with every container replaced by its own children.
QJsonArray liftContainers(const QJsonArray& children) {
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

qsizetype countInstances(const SystemViewBaseInstance* instance) {
  qsizetype count = 0;
  if (const auto* group = qobject_cast<const SystemViewBaseGroupInstance*>(instance)) {
    for (const SystemViewBaseInstance* child : group->instances()) count += 1 + countInstances(child);
  }
  return count;
}

struct Read {
  QStringList errors;
  qsizetype classes = 0, packages = 0, requirements = 0, detailedTypes = 0, instances = 0, links = 0;
};

// The document read by the framework, with what a new document already holds
// (reserved packages, the classes of the class plug-ins) taken off.
Read readDocument(const std::string& text) {
  ensureApplication();
  QJsonParseError parseError;
  QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
  Read read;
  if (json.isNull()) {
    read.errors << parseError.errorString();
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
    read.errors << "no document";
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

std::string fixture(const QString& name) {
  QFile file(QDir(QStringLiteral(OMBSYSML_FIXTURES_DIR)).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

void expectReadAsAnnounced(const std::string& what, const std::string& model) {
  bool converted = false;
  OmbsysmlCounts counts;
  std::string text;
  {
    // The walk's trace and messages go to standard output.
    testing::internal::CaptureStdout();
    char* document = _ombsysml_convert_to_arbelo_json(model, nullptr, &converted, false, &counts);
    testing::internal::GetCapturedStdout();
    if (document != nullptr) text = document;
    std::free(document);
  }
  ASSERT_TRUE(converted) << what;
  const Read read = readDocument(text);
  EXPECT_TRUE(read.errors.isEmpty()) << what << ":\n  " << read.errors.join("\n  ").toStdString();
  EXPECT_EQ(read.classes, qsizetype(counts.classes)) << what;
  EXPECT_EQ(read.packages, qsizetype(counts.packages)) << what;
  EXPECT_EQ(read.requirements, qsizetype(counts.requirements)) << what;
  EXPECT_EQ(read.detailedTypes, qsizetype(counts.detailedTypes)) << what;
  EXPECT_EQ(read.instances, qsizetype(counts.instances)) << what;
  EXPECT_EQ(read.links, qsizetype(counts.links)) << what;
}

}  // namespace

TEST(Reader, EveryFixtureLoadsWithoutProblems) {
  const QStringList fixtures =
      QDir(QStringLiteral(OMBSYSML_FIXTURES_DIR)).entryList({QStringLiteral("*.sysml")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(fixtures.isEmpty());
  for (const QString& name : fixtures) expectReadAsAnnounced(name.toStdString(), fixture(name));
}

TEST(Reader, ModelsOfWhatTheReaderChecksLoadWithoutProblems) {
  struct Case {
    const char* what;
    const char* model;
  };
  const Case cases[] = {
      {"packages opened twice, nested, and of one name in several places",
       R"(package A { package Inner { part def P; } package Inner { part def Q; } }
          package B { package Inner { part def P; } }
          package A { part def R; }
          package { part def Anonymous; })"},
      {"names used twice: definitions, usages and packages",
       R"(package Plant {
            part def Pump; part def Pump;
            part def Tank { part pump : Pump; part inlet : Pump; }
            part def Line { part pump : Pump; part inlet : Pump; }
            package Pump { part def Valve; }
            part plant { part tank : Tank; part tank2 : Tank; part pump : Pump; }
            port def Flow { in attribute q : Real; }
            part def Twice { attribute a : Real; attribute a : Integer; port f : Flow; port f : Flow; }
          })"},
      {"parts of parts, forward references and untyped parts",
       R"(package Car {
            part def Vehicle { part engine : Engine { part piston : Piston [4]; part block; } part body; }
            part def Engine { part cylinders : Cylinder [6]; }
            part def Piston; part def Cylinder;
            part car : Vehicle { part engine : Engine { part turbo : Turbo; } }
            part def Turbo;
          })"},
      {"ports, conjugated ports, interfaces and connections",
       R"(package Ports {
            port def FuelPort { in item fuel : Fuel; out attribute pressure : Real; }
            port def Plain;
            item def Fuel;
            part def Tank { port out1 : FuelPort; port spare : Plain; port untyped; }
            part def Engine { port in1 : ~FuelPort; }
            part def Car { part tank : Tank; part engine : Engine;
                           connect tank.out1 to engine.in1;
                           flow of Fuel from tank.out1.fuel to engine.in1.fuel;
                           connect tank.nothing to engine.in1; }
            part car : Car { port extra : FuelPort; }
          })"},
      {"requirements across packages, of one name, derived and documented",
       R"(package R1 { requirement def Mass { doc /* light */ attribute limit : Real; require constraint { limit <= 10 } }
                      requirement speed; }
          package R2 { requirement def Mass; requirement def Speed; package Deep { requirement def Mass; } }
          package R1 { requirement def Range; }
          requirement def Top;)"},
      {"attributes, enumerations and items of one name",
       R"(package T { attribute def Temp; attribute def Temp; enum def Mode { enum a; enum b; }
                     item def Temp; part def User { attribute t : Temp; attribute u : Unknown; port p : Nowhere; } })"},
      {"comments, documentation and metadata in packages and elements",
       R"(package Notes { doc /* The notes. */ comment C /* one */ /* loose */
                         part def A { doc /* about A */ comment /* inside */ }
                         package Inner { comment /* in the package body */ } })"},
      {"names with characters the editor does not keep",
       "package 'a::b' { part def 'x:y'; part def 'tab\\tname'; part 'new\\nline' : 'x:y'; }"},
  };
  for (const Case& c : cases) expectReadAsAnnounced(c.what, c.model);
}
