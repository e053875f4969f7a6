// The converted documents as the editor reads them: every fixture, and models
// written for what the reader checks (packages opened twice and nested, names
// used twice, parts of parts, typed parts that hold their definitions' parts, ports,
// requirements across packages), converts
// to a document that the framework's document reader loads without a single
// problem and with the counts the conversion gives.
//
// (Containers give way to their children before reading: see
// document_reading.h.)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string>

#include "document_reading.h"
#include "SysMLDocument.h"
#include "ombsysml.h"

namespace {

// Converts models and loads the results with the editor's own document reader, expecting no
// problems and the same counts on both sides. expectReadAsAnnounced does the work for one model:
// it converts the text, makes sure the Qt application and the plug-ins exist, reads the document
// and compares the figures. One test passes it the fixture files, the other the models written out
// below. The application and the plug-ins are set up once and shared by all later reads in the
// process.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void ensureApplication() {
  // Later calls end here, so the plug-ins are loaded only once by this function.
  if (QCoreApplication::instance() != nullptr) return;
  // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
  // must outlast this call.
  static int argc = 1;
  static char name[] = "ombsysml_converter_tests";
  static char* argv[] = {name, nullptr};
  // Installed before the application and the plug-ins, so that what they log while starting is
  // dropped as well.
  qInstallMessageHandler(&quietMessages);
  // Not deleted: it has to stay for every later read, up to the end of the process.
  new QCoreApplication(argc, argv);
  ombsysml::reading::loadBuiltInPlugins();
}

std::string fixture(const QString& name) {
  QFile file(QDir(QStringLiteral(OMBSYSML_FIXTURES_DIR)).filePath(name));
  // A file that cannot be opened gives an empty text. Without the Text flag the bytes arrive with
  // their line ends unchanged.
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

// The counts filled by the conversion are the expected values; no figures are written down in this
// file. A test therefore shows that the converter and the reader agree, not that a model has a
// certain number of classes.
void expectReadAsAnnounced(const std::string& what, const std::string& model) {
  bool converted = false;
  OmbsysmlCounts counts;
  std::string text;
  {
    // The walk's trace and messages go to standard output.
    testing::internal::CaptureStdout();
    // Built from a view of the characters, so the model has to outlive the input; as a parameter
    // of this function it does.
    ombsysml::InputStream input{std::string_view(model)};
    char* document = ombsysml::convertStream(input, nullptr, &converted, &counts);
    testing::internal::GetCapturedStdout();
    // A std::string cannot be made from a null pointer. After a refused conversion the text stays
    // empty, and freeing null does nothing.
    if (document != nullptr) text = document;
    std::free(document);
  }
  // A failed ASSERT leaves only this helper, so the calling loop still goes on to its next model.
  ASSERT_TRUE(converted) << what;
  ensureApplication();
  const ombsysml::reading::Read read = ombsysml::reading::readDocument(text);
  // Lists every problem the reader reported, one to a line, in the failure message.
  EXPECT_TRUE(read.errors.isEmpty()) << what << ":\n  " << read.errors.join("\n  ").toStdString();
  // The read figure is what the document adds to the library of an empty one, so built-in classes
  // do not count. Packages are handled the same way, the other library figures are plain sizes.
  EXPECT_EQ(read.classes, qsizetype(counts.classes)) << what;
  EXPECT_EQ(read.packages, qsizetype(counts.packages)) << what;
  EXPECT_EQ(read.requirements, qsizetype(counts.requirements)) << what;
  EXPECT_EQ(read.detailedTypes, qsizetype(counts.detailedTypes)) << what;
  // Counts everything below the root instance of each view, but not the root itself: a root with
  // two children, one of which holds a third instance, gives 3.
  EXPECT_EQ(read.instances, qsizetype(counts.instances)) << what;
  EXPECT_EQ(read.links, qsizetype(counts.links)) << what;
}

}  // namespace

TEST(Reader, EveryFixtureLoadsWithoutProblems) {
  // Sorted by name, so the fixtures run in the same order everywhere.
  const QStringList fixtures =
      QDir(QStringLiteral(OMBSYSML_FIXTURES_DIR)).entryList({QStringLiteral("*.sysml")}, QDir::Files, QDir::Name);
  // With no fixtures found the loop would check nothing and the test would pass.
  ASSERT_FALSE(fixtures.isEmpty());
  for (const QString& name : fixtures) expectReadAsAnnounced(name.toStdString(), fixture(name));
}

TEST(Reader, ModelsOfWhatTheReaderChecksLoadWithoutProblems) {
  struct Case {
    const char* what;
    const char* model;
  };
  // Some models put the conversion itself to work. Loop has a part of type Loop, so filling typed
  // parts from their definitions must stop somewhere for the conversion to end. One connection
  // names tank.nothing, which Tank does not declare; the link counts must agree all the same. The
  // last model is an ordinary literal, not a raw one: its doubled backslashes reach the converter
  // as a backslash followed by t or n, not as a tab or a line break.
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
      {"typed parts holding the parts of their definitions, connected through them",
       R"(package Robot {
            port def ImgOut { out attribute img : Real; }
            part def Camera { port img : ImgOut; port back : ~ImgOut; }
            part def Head { part camera : Camera; part spare : Camera; }
            part def Loop { part inner : Loop; part cam : Camera; }
            part def Sys { part head : Head; part head2 : Head;
                           flow from head.camera.img to head2.spare.back; }
            part system { part s1 : Sys; part s2 : Sys { part head : Head; port p : ImgOut; }
                          part lp : Loop; connect s1.head.camera.img to s2.head2.camera.back; }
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
  // The description of the case opens each failure message, as the models have no file name to go
  // by.
  for (const Case& c : cases) expectReadAsAnnounced(c.what, c.model);
}
