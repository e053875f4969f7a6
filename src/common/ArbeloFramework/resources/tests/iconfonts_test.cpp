// The icon fonts of the resources: each configuration names the glyphs of its font, at the code
// points the editor's QML and painters use, and each named code point has a drawn glyph.
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

struct IconFont
{
    const char* name;
    // The glyph names with their code points, as the editor uses them.
    const char* glyphs;
    // Further names the configuration gives to glyphs of the list (name, glyph name).
    QList<QPair<QString, QString>> aliases;
};

const IconFont kIconFonts[] = {
    {"vorezidur-ariza",
     "arrow-down E800, arrow E801, bold E802, bullet E803, condegen E804, copy E805, create-handle E806, create E807, "
     "dashed E808, delete E809, download E80A, drag-mini E80B, drag E80C, duplicate E80D, edit E80E, folder E80F, "
     "italic E810, library E811, locked E812, menu E813, open-window E814, palette E815, play E816, power E817, "
     "reply E818, rescale-handle E819, resize-handle E81A, send E81B, underlined E81C, warning E81D, "
     "arrow-service E81E, backtostart E81F, check E820, clear E821, pause E822, stop E823, arbelo E824, "
     "not-valid E825, forward E826, mute E827, speaker E828, recording E829, unknown E82A, alignbottom E82B, "
     "aligncenter E82C, alignleft E82D, alignmid E82E, alignright E82F, aligntop E830, textcolor E831, "
     "texthighlight E832, link E833, textimage E834, info E835, service E836, service-tool E837, order-old E838, "
     "order-new E839, clock E83A, unlocked E83B, pin E83D, unpin E83E, trash E83F, timestamp E880",
     {}},
    {"ombtools-icons",
     "actions E800, branch E801, count E802, listen E803, end E804, file E805, image E806, kafka E807, mqtt E808, "
     "observer E809, proxy E80A, pushtotalk E80B, service-caller E80C, service-observer E80D, splitter E80E, "
     "start E80F, sync E810, task E811, timer E812, topics E813, writer E814, create E815, video E816, nomic E817, "
     "text E818, container E819, fmi E81A, zenoh E81B",
     {}},
    {"ombsystem-icons",
     "alarm E800, board E801, computer E802, convert E803, database E804, down E805, engine E806, file E807, "
     "flag E808, folder E809, home E80A, left E80B, lright E80C, network E80D, proxy E80E, question E80F, "
     "refresh E810, round-check E811, round-star E812, star E813, storage E814, up E815, user E816, user2 E817, "
     "warning E818, actor E819, capability E81A, capabilityrealization E81B, diagram E81C, epbsstructure E81D, "
     "functionalchain E81E, interface E81F, logicalcomponent E820, logicalfunction E821, mission E822, "
     "operationalactivity E823, operationalcapability E824, operationalentity E825, physicalfunction E826, "
     "physicallink E827, physicalstructure E828, scenario E829, systemcomponent E82A, systemfunction E82B, "
     "topics E82C, class E82D, crosshair E82E, omb-data E82F, omb-network E830, record E831, kafka E832, "
     "mqtt E833, arbelo E834, requirements E835, script E836, omb-tools E837, function E839, variable E83A, "
     "zenoh E83B, fmi E853",
     {{"ombdata", "omb-data"}, {"ombnetwork", "omb-network"}, {"omb", "arbelo"}, {"requirement", "requirements"}}},
    {"ruvidevi-icons",
     "unknown E800, mute E801, power E802, unmute E803, download E804, freeze E805, not-valid E806, valid E807, "
     "code-generation E808, close E809, create E80A, delete E80B, drag E80C, fold E80D, foldup E80E, logo_omb E80F, "
     "menu E810, warning E811, actions E812, history E813, extend E814, send E815, proxy E816, topics E817, "
     "observer E818, master E819, choose-file E81A, service-observer E81B, service-caller E81C, writer E81D, "
     "mqtt E81E, kafka E81F, rabbitmq E820, time E821, trash E822, backtostart E823, reply E824, speed E825, "
     "files E826, recording E827, branch E828, reset E829, duplicate E82A, sync E82B, count E82C, log E82D, "
     "pause E82E, peer E82F, play E830, search E831, splitter E833, stop E834, channel E835, grabsnippet E836, "
     "timer E837, edit E838, mic E83A, no-mic E83B, speaker E83C",
     {}},
};

QMap<QString, int> parseGlyphs(const char* text)
{
    QMap<QString, int> glyphs;
    for (const QString& entry : QString::fromLatin1(text).split(QStringLiteral(", "))) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        glyphs.insert(parts.at(0), parts.at(1).toInt(nullptr, 16));
    }
    return glyphs;
}

} // namespace

TEST(IconFonts, ConfigurationsNameTheDrawnGlyphs)
{
    for (const IconFont& font : kIconFonts) {
        SCOPED_TRACE(font.name);
        const QString folder = QStringLiteral(":/resources/fonts/") + QLatin1String(font.name);
        QFile config(folder + QStringLiteral("/config.json"));
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(config.readAll()).object();
        EXPECT_EQ(root.value(QStringLiteral("name")).toString(), QLatin1String(font.name));

        QFile file(folder + QStringLiteral("/font/") + QLatin1String(font.name) + QStringLiteral(".ttf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const QRawFont raw(data, 64);
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(raw.familyName(), QLatin1String(font.name));
        const int id = QFontDatabase::addApplicationFontFromData(data);
        ASSERT_GE(id, 0);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList(QLatin1String(font.name)));

        // The configuration holds exactly the expected names and code points.
        QMap<QString, int> expected = parseGlyphs(font.glyphs);
        for (const auto& [alias, glyph] : font.aliases)
            expected.insert(alias, expected.value(glyph));
        QMap<QString, int> configured;
        for (const QJsonValue& value : root.value(QStringLiteral("glyphs")).toArray()) {
            const QJsonObject glyph = value.toObject();
            const QString name = glyph.value(QStringLiteral("css")).toString();
            EXPECT_FALSE(configured.contains(name)) << "named twice: " << name.toStdString();
            configured.insert(name, glyph.value(QStringLiteral("code")).toInt(-1));
        }
        EXPECT_EQ(configured, expected);

        // Every configured code point has a glyph of its own with an outline; distinct code
        // points that are not aliases of one another have distinct glyphs.
        QMap<quint32, QString> byGlyph;
        for (auto it = configured.cbegin(); it != configured.cend(); ++it) {
            const QChar character(char16_t(it.value()));
            ASSERT_TRUE(raw.supportsCharacter(character)) << it.key().toStdString();
            const QList<quint32> indexes = raw.glyphIndexesForString(QString(character));
            ASSERT_EQ(indexes.size(), 1);
            EXPECT_NE(indexes.at(0), 0u) << it.key().toStdString();
            EXPECT_FALSE(raw.pathForGlyph(indexes.at(0)).isEmpty()) << it.key().toStdString();
            byGlyph.insert(indexes.at(0), it.key());
        }
        EXPECT_EQ(byGlyph.size(), QSet<int>(expected.cbegin(), expected.cend()).size());
    }
}
