/*
 * Holds the loaded translators in a hash keyed by lower-case language, and keeps at most one
 * language's set installed in the application. Loading a file only fills the hash; setlanguage()
 * is the one place that installs and removes, and initWithLocale() and clear() both go through it.
 * The hash owns the translators until _deleteAllTranslators() frees them. The QML engine is
 * borrowed: its destroyed signal resets the pointer, so setlanguage() retranslates only a living
 * engine.
 */
#include "ZkDynamicTranslator.h"

#include "ZkQuickGeneral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTranslator>

ZkDynamicTranslator::ZkDynamicTranslator(QObject* parent)
    : QObject(parent)
{
    // The shared instance is a function-local static, so a QML engine must not delete it as it
    // would an object it owns.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ZkDynamicTranslator::~ZkDynamicTranslator()
{
    // Goes straight to the deletion instead of through clear(), so no languageChanged goes out
    // while the object is being destroyed.
    _deleteAllTranslators();
}

ZkDynamicTranslator* ZkDynamicTranslator::instance()
{
    static ZkDynamicTranslator _instance;
    return &_instance;
}

ZkDynamicTranslator* ZkDynamicTranslator::qmlSingleton(QQmlEngine* engine, QJSEngine*)
{
    ZkDynamicTranslator* translator = instance();
    translator->_setQmlEngine(engine);
    return translator;
}

void ZkDynamicTranslator::_setQmlEngine(QQmlEngine* engine)
{
    if (engine == _qmlEngine) {
        return;
    }
    if (_qmlEngine) {
        // Without this, the end of an engine that was already replaced would reset the pointer to
        // its successor.
        disconnect(_qmlEngine, &QObject::destroyed, this, &ZkDynamicTranslator::_onqmlEngineDestroyed);
    }
    _qmlEngine = engine;
    if (_qmlEngine) {
        connect(_qmlEngine, &QObject::destroyed, this, &ZkDynamicTranslator::_onqmlEngineDestroyed);
    }
    Q_EMIT qmlEngineChanged();
}

void ZkDynamicTranslator::_onqmlEngineDestroyed(QObject*)
{
    _qmlEngine = nullptr;
    Q_EMIT qmlEngineChanged();
}

void ZkDynamicTranslator::setlanguage(const QString& value)
{
    // Only an identical spelling stops here. Going from "de" to "DE" removes and reinstalls the
    // same translators, because both find the key "de", and still emits languageChanged.
    if (value == _language) {
        return;
    }

    QCoreApplication* application = QCoreApplication::instance();
    const auto previous = _translators.constFind(_language.toLower());
    if (previous != _translators.constEnd()) {
        if (application) {
            for (QTranslator* translator : *previous) {
                if (!QCoreApplication::removeTranslator(translator)) {
                    qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "warning: failed to remove a translator for language=" << _language;
                }
            }
        } else {
            qCWarning(ZkQuickGeneral) << Q_FUNC_INFO
                                      << "warning: can not remove translations without an application object. Please instantiate the QCoreApplication object first";
        }
    }

    // Taken over even when nothing is registered for the value: the language then changes and is
    // announced with no translator installed.
    _language = value;

    const auto next = _translators.constFind(value.toLower());
    if (next != _translators.constEnd()) {
        if (application) {
            // Qt searches the translator installed last first, so where two files of a language
            // translate the same text, the one loaded later wins.
            for (QTranslator* translator : *next) {
                if (!QCoreApplication::installTranslator(translator)) {
                    qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "warning: failed to install a translator for language=" << value;
                }
            }
            // Comes after the whole set is installed, so that the re-evaluated strings see every
            // file of the language.
            if (_qmlEngine) {
                _qmlEngine->retranslate();
            }
        } else {
            qCWarning(ZkQuickGeneral) << Q_FUNC_INFO
                                      << "warning: can not add translations without an application object. Please instantiate the QCoreApplication object first";
        }
    }

    Q_EMIT languageChanged();
}

void ZkDynamicTranslator::loadAllTranslationFiles(const QString& directory, const QString& prefix)
{
    QDir dir(directory);
    if (!dir.exists()) {
        qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "error: directory" << directory << "does not exist";
        return;
    }
    if (prefix.isEmpty()) {
        qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "warning: prefix can not be empty";
        return;
    }
    const QFileInfoList entries = dir.entryInfoList({prefix + QStringLiteral("_*.qm")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // With prefix "app", "app_de.qm" has the base name "app_de"; skipping 3 + 1 characters
        // leaves "de".
        const QString language = entry.baseName().mid(prefix.size() + 1);
        loadTranslationFile(entry.filePath(), language);
    }
}

void ZkDynamicTranslator::loadTranslationFile(const QString& file, const QString& language)
{
    auto* translator = new QTranslator();
    if (!translator->load(file)) {
        qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "error: could not load file" << file;
        delete translator;
        return;
    }
    if (translator->isEmpty()) {
        qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "warning: file" << file << "is empty";
        delete translator;
        return;
    }
    qCInfo(ZkQuickGeneral) << Q_FUNC_INFO << ": file" << file << "loaded";
    // Appending lets several files serve one language, and from here on the hash owns the
    // translator. The failure paths above delete it themselves.
    _translators[language.toLower()].append(translator);
}

void ZkDynamicTranslator::initWithLocale(const QLocale& locale)
{
    const QStringList uiLanguages = locale.uiLanguages();
    if (uiLanguages.isEmpty()) {
        setlanguage(QString());
        return;
    }

    // Whole entries are tried across the full list before any of them is shortened.
    for (const QString& entry : uiLanguages) {
        if (_translators.contains(entry)) {
            setlanguage(entry);
            return;
        }
    }

    for (const QString& entry : uiLanguages) {
        bool found = false;
        QString shortened = entry;
        // Cuts one subtag at a time from the right: "de-AT" has its last dash at 2 and becomes
        // "de", where no dash is left and the loop ends. An entry without a dash is skipped.
        qsizetype dash = shortened.lastIndexOf(QLatin1Char('-'));
        while (dash >= 0) {
            shortened.truncate(dash);
            if (_translators.contains(shortened)) {
                // Keep cutting: the shortest registered form ends up current.
                setlanguage(shortened);
                found = true;
            }
            dash = shortened.lastIndexOf(QLatin1Char('-'));
        }
        if (found) {
            return;
        }
    }

    qCWarning(ZkQuickGeneral) << Q_FUNC_INFO << "error: no translation found for locale" << locale;
    setlanguage(QString());
}

void ZkDynamicTranslator::clear()
{
    // Uninstalls the current set while its translators still exist; the deletion follows.
    setlanguage(QString());
    _deleteAllTranslators();
}

void ZkDynamicTranslator::_deleteAllTranslators()
{
    for (const QList<QTranslator*>& translators : std::as_const(_translators)) {
        qDeleteAll(translators);
    }
    _translators.clear();
}
