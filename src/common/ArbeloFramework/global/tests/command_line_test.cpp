// Agent command lines: comparison and rewriting, and the location of shipped agents.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "global/arbeloutils.h"

using U = ArbeloUtils;

TEST(CommandLines, Equality)
{
    const std::tuple<QString, QString, bool> cases[] = {
        {"", "", true},
        {"", "agent", false},
        {"agent --port 5670 --name a", "agent --name a --port 5670", true},
        {"agent --name a", "other --name a", false},
        {"agent --name a", "agent --name a --verbose", false},
        {"agent --Name a", "agent --name a", false},
        {"agent A a", "agent a A", true},
        {"\"/opt/my agent\" --name \"a b\"", "\"/opt/my agent\" --name \"a b\"", true},
        {"   ", "   ", true},
        {"   ", "agent", false},
        // Announced lines hide secret values: a hidden value matches any value of that option.
        {"agent --password **** --name a", "agent --name a --password hunter2", true},
        {"agent --api-key=abc --verbose", "agent --verbose --api-key=****", true},
        {"agent --password **** --name a", "agent --password x --name b", false},
        {"agent --password ****", "agent --token x", false},
    };
    for (const auto& [a, b, equal] : cases)
        EXPECT_EQ(U::commandLinesEqual(a, b), equal) << a.toStdString() << " | " << b.toStdString();
}

TEST(CommandLines, OptionWithValue)
{
    const std::tuple<QString, QString, QString, QString, QString> cases[] = {
        // command line, long, short, value, result
        {"agent -p 1234", "--port", "-p", "5670", "agent -p 5670"},
        {"agent", "--port", "-p", "5670", "agent --port 5670"},
        {"agent --port", "--port", "-p", "5670", "agent --port 5670"},
        {"agent --name", "--name", "-n", "", "agent"},
        {"agent --name a --verbose", "--name", "-n", "", "agent --verbose"},
        {"agent --verbose", "--name", "", "", "agent --verbose"},
        {"agent", "--name", "", "my agent", "agent --name \"my agent\""},
        {"\"/opt/my agents/a\" --port 1", "--port", "-p", "2", "\"/opt/my agents/a\" --port 2"},
    };
    for (const auto& [commandLine, longOption, shortOption, value, result] : cases) {
        const QString updated = U::updateCommandLineWithArgumentOptionFor(commandLine, longOption, shortOption, value);
        EXPECT_EQ(updated, result) << commandLine.toStdString();
    }
    // A value with a space is read back as one word.
    const QString withSpace = U::updateCommandLineWithArgumentOptionFor("agent", "--name", "-n", "a b");
    EXPECT_EQ(U::updateCommandLineWithArgumentOptionFor(withSpace, "--name", "-n", "c"), "agent --name c");
}

TEST(CommandLines, FlagOptionAndExecutable)
{
    EXPECT_EQ(U::updateCommandLineWithNoArgumentOptionFor("agent", "--verbose", "-v", true), "agent --verbose");
    EXPECT_EQ(U::updateCommandLineWithNoArgumentOptionFor("agent -v", "--verbose", "-v", true), "agent -v");
    EXPECT_EQ(U::updateCommandLineWithNoArgumentOptionFor("agent -v x", "--verbose", "-v", false), "agent x");
    EXPECT_EQ(U::updateCommandLineWithNoArgumentOptionFor("agent", "--verbose", "-v", false), "agent");

    EXPECT_EQ(U::updateCommandLineExe("old --name \"a b\"", "\"/new exe\""), "\"/new exe\" --name \"a b\"");
    EXPECT_EQ(U::updateCommandLineExe("", "exe"), "");
    EXPECT_EQ(U::removeCommandLineExe("agent --name \"a b\""), "--name \"a b\"");
    EXPECT_EQ(U::removeCommandLineExe(""), "");
    EXPECT_EQ(U::ensureIsInQuotes("/a b"), "\"/a b\"");
    EXPECT_EQ(U::ensureIsInQuotes("\"/a b\""), "\"/a b\"");
    EXPECT_EQ(U::ensureIsInQuotes("\""), "\"");
    EXPECT_EQ(U::ensureIsInQuotes(""), "");
}

// Views and logs show secret options' values masked, as the network library masks what peers see:
// an option is secret when one of its words is; the options named by the caller are too.
TEST(CommandLines, SecretValuesAreMaskedWhereTheLineIsShown)
{
    const struct
    {
        const char* line;
        const char* shown;
    } cases[] = {
        {"rec --cassandra_password hunter2 --port 5670", "rec --cassandra_password **** --port 5670"},
        {"rec --api-key=abc --httpPrivateKey k --secrets s", "rec --api-key=**** --httpPrivateKey **** --secrets ****"},
        {"rec --keyspace ks --monkey m --passphrase \"two words\"", "rec --keyspace ks --monkey m --passphrase ****"},
        {"rec -a hunter2 --password", "rec -a **** --password"},
        {"rec key password", "rec key password"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArbeloUtils::maskedCommandLine(QString::fromUtf8(c.line), {QStringLiteral("-a")}), QString::fromUtf8(c.shown))
            << c.line;
}

// What a document keeps apart from the masked line: the secret values in their order, and the line
// given its secrets back (only masked values are replaced, ranks count every secret option).
TEST(CommandLines, SecretValuesComeApartAndBack)
{
    const struct
    {
        const char* line;
        QStringList secrets;
        const char* masked;
        QStringList kept;     // given back to the masked line
        const char* restored;
    } cases[] = {
        {"rec --cassandra_password \"two words\" --port 5670", {"two words"},
         "rec --cassandra_password **** --port 5670", {"two words"}, "rec --cassandra_password \"two words\" --port 5670"},
        {"mqtt --password=p1 --api-key k2", {"p1", "k2"}, "mqtt --password=**** --api-key ****", {"p1", "k2"},
         "mqtt --password=p1 --api-key k2"},
        {"mqtt --password **** --token t", {"****", "t"}, "mqtt --password **** --token ****", {"", "t"},
         "mqtt --password **** --token t"},
        {"mqtt --password", {}, "mqtt --password", {"x"}, "mqtt --password"},
        {"agent --port 5", {}, "agent --port 5", {"x"}, "agent --port 5"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(U::commandLineSecrets(line), c.secrets) << c.line;
        const QString masked = U::maskedCommandLine(line);
        EXPECT_EQ(masked, QString::fromUtf8(c.masked)) << c.line;
        EXPECT_EQ(U::commandLineWithSecrets(masked, c.kept), QString::fromUtf8(c.restored)) << c.line;
        EXPECT_EQ(U::hasUnknownSecrets(U::commandLineWithSecrets(masked, c.kept)), c.kept.contains("") && !c.secrets.isEmpty())
            << c.line;
    }
}

TEST(CommandLines, ShippedAgentLocation)
{
    EXPECT_TRUE(U::getArbeloInternalExePath("").isEmpty());
    EXPECT_TRUE(U::getArbeloInternalExePath("ombNotInstalled").isEmpty());
    const QString folder = QCoreApplication::applicationDirPath() + "/../agents/ombTestAgent";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile agent(folder + "/ombTestAgent");
    ASSERT_TRUE(agent.open(QIODevice::WriteOnly));
    agent.close();
    const QString path = U::getArbeloInternalExePath("ombTestAgent");
    EXPECT_EQ(path, QFileInfo(folder + "/ombTestAgent").canonicalFilePath());
    EXPECT_FALSE(path.contains(".."));
    QDir(folder).removeRecursively();
}
