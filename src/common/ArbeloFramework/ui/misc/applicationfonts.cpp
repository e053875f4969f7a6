/*
 * Collects the font files of the resources, adds each to the font database and returns the
 * resulting families, all in the initialiser of a local static, which C++ runs once even when
 * several threads arrive together.
 */
#include "applicationfonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>
#include <QtDebug>

QStringList ApplicationFonts::registerAll()
{
    static const QStringList families = [] {
        QStringList files;
        QDirIterator found(QStringLiteral(":/resources/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files.append(found.next());
        // The directory iterator promises no order; sorting keeps the order of registration and of
        // the families stable.
        files.sort();
        QStringList added;
        for (const QString& file : files) {
            const QResource resource(file);
            // (The font resources are stored uncompressed: their bytes stay where they are.)
            const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                                         ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                                         : resource.uncompressedData();
            // Empty data gets the same -1 as a refused font, so both end in the warning.
            const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
            if (id < 0) {
                qWarning() << "Could not load font file:" << file;
                continue;
            }
            added += QFontDatabase::applicationFontFamilies(id);
        }
        added.removeDuplicates();
        return added;
    }();
    return families;
}
