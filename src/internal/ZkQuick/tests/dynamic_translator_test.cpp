#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <memory>

#include "ZkQuickTestSupport.h"
#include "translation/ZkDynamicTranslator.h"

namespace {

constexpr const char* CONTEXT = "TranslatorTestContext";
constexpr const char* SOURCE = "Hello";

// Writes a minimal compiled translation file (.qm) translating SOURCE in CONTEXT into
// `translation`; an empty translation gives a file without any message.
QByteArray compiledTranslation(const QString& translation)
{
    static const uchar magic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    QByteArray qm(reinterpret_cast<const char*>(magic), sizeof(magic));
    if (translation.isEmpty()) {
        return qm;
    }
    auto u32 = [](QByteArray& out, quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    };
    auto elfHash = [](const QByteArray& text) {
        quint32 h = 0;
        for (uchar c : text) {
            h = (h << 4) + c;
            const quint32 g = h & 0xf0000000;
            if (g) {
                h ^= g >> 24;
            }
            h &= ~g;
        }
        return h ? h : 1;
    };

    QByteArray message;
    message.append(char(3)); // translation, UTF-16 big endian
    u32(message, quint32(translation.size() * 2));
    for (QChar c : translation) {
        message.append(char(c.unicode() >> 8));
        message.append(char(c.unicode() & 0xff));
    }
    message.append(char(6)); // source text
    u32(message, quint32(strlen(SOURCE)));
    message.append(SOURCE);
    message.append(char(7)); // context
    u32(message, quint32(strlen(CONTEXT)));
    message.append(CONTEXT);
    message.append(char(1)); // end

    QByteArray hashes;
    u32(hashes, elfHash(SOURCE));
    u32(hashes, 0);

    qm.append(char(0x42));
    u32(qm, quint32(hashes.size()));
    qm.append(hashes);
    qm.append(char(0x69));
    u32(qm, quint32(message.size()));
    qm.append(message);
    return qm;
}

void writeQm(const QString& path, const QString& translation)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compiledTranslation(translation));
}

QString hello()
{
    return QCoreApplication::translate(CONTEXT, SOURCE);
}

// The process-wide translator, emptied before and after each test.
class DynamicTranslator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        translator()->clear();
    }
    void TearDown() override { translator()->clear(); }
    static ZkDynamicTranslator* translator() { return ZkDynamicTranslator::instance(); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DynamicTranslator, DirectoryScanAndSwitching)
{
    writeQm(path("app_fr.qm"), "Bonjour");
    writeQm(path("app_pt_BR.qm"), "Ol\u00e1");
    writeQm(path("app.qm"), "ignored");
    writeQm(path("appfr.qm"), "ignored");
    writeQm(path("app_es.qm"), QString()); // no message: not registered
    ASSERT_TRUE(QDir(dir.path()).mkdir("app_it.qm"));
    {
        QFile broken(path("app_nl.qm"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a translation file");
    }

    ZkLogCapture log;
    translator()->loadAllTranslationFiles(dir.path(), "app");
    EXPECT_EQ(log.count({"warning: file", "app_es.qm", "is empty"}, "zkquick.general"), 1);
    EXPECT_EQ(log.count({"error: could not load file", "app_nl.qm"}, "zkquick.general"), 1);
    EXPECT_EQ(log.count({": file", "loaded"}, "zkquick.general"), 2);
    EXPECT_EQ(hello(), "Hello"); // loading installs nothing

    QSignalSpy changed(translator(), &ZkDynamicTranslator::languageChanged);
    struct Step {
        const char* language;
        const char* expected;
        int signalCount;
    };
    const Step steps[] = {
        {"fr", "Bonjour", 1},
        {"fr", "Bonjour", 1}, // same value: nothing
        {"FR", "Bonjour", 2}, // other case: removed and installed again
        {"pt_BR", "Ol\u00e1", 3},
        {"it", "Hello", 4}, // no translators: old ones removed, signal all the same
        {"es", "Hello", 5},
        {"", "Hello", 6},
    };
    for (const Step& s : steps) {
        translator()->setlanguage(QString::fromUtf8(s.language));
        EXPECT_EQ(translator()->language(), QString::fromUtf8(s.language));
        EXPECT_EQ(hello(), QString::fromUtf8(s.expected)) << s.language;
        EXPECT_EQ(changed.count(), s.signalCount) << s.language;
    }
}

TEST_F(DynamicTranslator, RegistrationDetails)
{
    ZkLogCapture log;
    translator()->loadAllTranslationFiles(path("missing"), "app");
    EXPECT_EQ(log.count({"error: directory", "does not exist"}), 1);
    translator()->loadAllTranslationFiles(dir.path(), QString());
    EXPECT_EQ(log.count("warning: prefix can not be empty"), 1);

    // Files whose names differ by case register under the same lower-case key.
    writeQm(path("first.qm"), "Hallo");
    writeQm(path("second.qm"), "Gr\u00fc\u00df dich");
    translator()->loadTranslationFile(path("first.qm"), "de");
    translator()->setlanguage("de");
    EXPECT_EQ(hello(), "Hallo");

    // Registered while current: takes effect at the next switch to the language.
    translator()->loadTranslationFile(path("second.qm"), "DE");
    EXPECT_EQ(hello(), "Hallo");
    translator()->setlanguage("en");
    translator()->setlanguage("DE");
    EXPECT_EQ(hello(), "Gr\u00fc\u00df dich"); // loaded last, consulted first

    // clear() deletes every translator; switching back finds none.
    QSignalSpy changed(translator(), &ZkDynamicTranslator::languageChanged);
    translator()->clear();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hello(), "Hello");
    translator()->setlanguage("de");
    EXPECT_EQ(hello(), "Hello");
    translator()->setlanguage("");
    changed.clear();
    translator()->clear();
    EXPECT_EQ(changed.count(), 0); // already empty: no signal
}

TEST_F(DynamicTranslator, LanguageFromLocale)
{
    writeQm(path("fr.qm"), "Bonjour");
    writeQm(path("en.qm"), "Hi");
    writeQm(path("de.qm"), "Hallo");
    writeQm(path("zh.qm"), "Ni hao");

    struct Case {
        QStringList registered;
        const char* locale;
        const char* expected;
        bool error;
    };
    const Case cases[] = {
        {{"fr", "en"}, "fr_FR", "fr", false}, // "fr" of the UI languages, or "fr-FR" cut to "fr"
        {{"en"}, "en_US", "en", false},
        {{"fr"}, "zh_Hant_TW", "", true},
        {{"fr", "zh"}, "zh_Hant_TW", "zh", false}, // no bare "zh" entry: found by cutting at "-"
        {{"de"}, "fr_FR", "", true},
    };
    for (const Case& c : cases) {
        ZkLogCapture log;
        translator()->clear();
        for (const QString& language : c.registered) {
            translator()->loadTranslationFile(path((language + ".qm").toLatin1().constData()), language);
        }
        translator()->setlanguage("placeholder");
        log.clear();
        translator()->initWithLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(translator()->language(), QString::fromLatin1(c.expected)) << c.locale;
        EXPECT_EQ(log.count("error: no translation found for locale") == 1, c.error) << c.locale;
    }
}

TEST_F(DynamicTranslator, RetranslatesTheRecordedEngine)
{
    ZkLogCapture log;
    writeQm(path("fr.qm"), "Bonjour");
    translator()->loadTranslationFile(path("fr.qm"), "fr");
    qmlRegisterType<QObject>("DynamicTranslatorTest", 1, 0, "Obj");

    auto engine = std::make_unique<QQmlEngine>();
    QSignalSpy engineSpy(translator(), &ZkDynamicTranslator::qmlEngineChanged);
    EXPECT_EQ(ZkDynamicTranslator::qmlSingleton(engine.get(), nullptr), translator());
    EXPECT_EQ(engineSpy.count(), 1);
    QQmlComponent component(engine.get());
    component.setData("import DynamicTranslatorTest\nObj { property string text: qsTranslate(\"TranslatorTestContext\", \"Hello\") }", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("text"), "Hello");

    translator()->setlanguage("fr");
    EXPECT_EQ(root->property("text"), "Bonjour");
    translator()->setlanguage("it"); // no translators: removed, but no retranslation
    EXPECT_EQ(root->property("text"), "Bonjour");
    translator()->setlanguage("fr");

    root.reset();
    engine.reset();
    EXPECT_EQ(engineSpy.count(), 2);
    translator()->setlanguage("");
    translator()->setlanguage("fr"); // installs without an engine
    EXPECT_EQ(hello(), "Bonjour");
}
