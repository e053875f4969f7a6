// The microphone and the speaker on a private PulseAudio server (never the machine's devices): a
// pipe source fed a 440 Hz tone by sox is the only microphone, a null sink the only output. The
// recording that reaches "voice" and what the speaker plays are checked by sox (length, pitch).
#ifdef HAS_MICROPHONEPLUG
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QtEndian>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "Microphone/microphone_plugin.h"
#include "Microphone/microphonecontroller.h"
#include "Speaker/speaker_plugin.h"
#include "Speaker/speakercontroller.h"
#include "toolplugins_support.h"
#include "../plugin_window_support.h"

using namespace ToolTest;

namespace {

template<typename Plugin>
Plugin* audioPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<Plugin*>(object))
            return plugin;
    return nullptr;
}

bool audioToolsPresent()
{
    for (const char* program : {"pulseaudio", "pactl", "parec", "sox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    return true;
}

// A PulseAudio server of this process, in a folder of its own; stopped with the object.
struct PrivatePulse
{
    bool start(bool withSource, bool withSink = true)
    {
        if (!folder.isValid())
            return false;
        const QString script = folder.filePath(QStringLiteral("server.pa"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The socket comes last: once it exists, the sink and the source do.
        QByteArray lines;
        if (withSink)
            lines += "load-module module-null-sink sink_name=testsink\nset-default-sink testsink\n";
        if (withSource)
            lines += "load-module module-pipe-source source_name=testsrc file=" + fifo().toUtf8()
                     + " format=s16le rate=44100 channels=1\nset-default-source testsrc\n";
        lines += "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket().toUtf8() + "\n";
        file.write(lines);
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("pulseaudio"), {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                                                    QStringLiteral("--log-level=error"), QStringLiteral("-F"), script});
        if (!server.waitForStarted(10000))
            return false;
        qputenv("PULSE_SERVER", "unix:" + socket().toUtf8());
        qputenv("PULSE_RUNTIME_PATH", folder.path().toUtf8());
        if (!ArbeloFrameworkTest::waitUntil([this] { return QFile::exists(socket()); }, 10000))
            return false;
        // On a busy machine the socket can exist before the server answers on it (a client that
        // connects then gives up, as the audio devices' backend did): a client must be served first.
        return ArbeloFrameworkTest::waitUntil([] {
            QProcess info;
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            return info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
        }, 20000);
    }
    // Feeds the pipe source a 440 Hz tone made by sox, at the pace of real time (the source takes
    // what the pipe holds as fast as it comes).
    bool feedTone(int seconds, const QString& path = QString())
    {
        stopTone();
        QObject::disconnect(&pacer, nullptr, nullptr, nullptr);
        written = 0;
        QProcess sox;
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("raw"),
                                          QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-e"),
                                          QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                                          QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-"),
                                          QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                                          QStringLiteral("440")});
        if (!sox.waitForFinished(20000))
            return false;
        tone = sox.readAllStandardOutput();
        // Non-blocking: while the server does not read (a suspended source), the pipe fills and the
        // rest waits for a later tick instead of blocking the test.
        pipe = ::open(QFile::encodeName(path.isEmpty() ? fifo() : path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (pipe < 0)
            return false;
        clock.start();
        pacer.setInterval(10);
        QObject::connect(&pacer, &QTimer::timeout, [this] {
            const qint64 due = std::min<qint64>(clock.elapsed() * 44100 / 1000 * 2, tone.size());
            if (due > written) {
                const ssize_t sent = ::write(pipe, tone.constData() + written, size_t(due - written));
                if (sent > 0)
                    written += sent;
            }
        });
        pacer.start();
        return !tone.isEmpty();
    }
    void stopTone()
    {
        pacer.stop();
        if (pipe >= 0)
            ::close(pipe);
        pipe = -1;
    }
    ~PrivatePulse()
    {
        stopTone();
        server.terminate();
        if (!server.waitForFinished(3000))
            server.kill();
        server.waitForFinished(2000);
    }
    // The server's recording streams, one per line ("pactl list short source-outputs").
    QByteArray sourceOutputs() const
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        pactl.waitForFinished(5000);
        return "source outputs:\n" + pactl.readAllStandardOutput();
    }
    QString socket() const { return folder.filePath(QStringLiteral("native")); }
    QString fifo() const { return folder.filePath(QStringLiteral("source.fifo")); }
    QTemporaryDir folder;
    QProcess server;
    QByteArray tone;
    int pipe = -1;
    QTimer pacer;
    QElapsedTimer clock;
    qint64 written = 0;
};

// sox's length (s) of a WAV file and its dominant frequency (Hz), from sox's spectrum of its
// first channel (robust to the short gaps a loaded machine leaves in a recording).
bool soxStat(const QString& file, double* seconds, double* frequency, bool raw = false)
{
    QProcess sox;
    QStringList arguments;
    if (raw) // what parec writes: 16-bit mono at 44.1 kHz
        arguments << QStringLiteral("-t") << QStringLiteral("raw") << QStringLiteral("-r") << QStringLiteral("44100")
                  << QStringLiteral("-e") << QStringLiteral("signed") << QStringLiteral("-b") << QStringLiteral("16")
                  << QStringLiteral("-c") << QStringLiteral("1");
    arguments << file << QStringLiteral("-n") << QStringLiteral("remix") << QStringLiteral("1") << QStringLiteral("stat")
              << QStringLiteral("-freq");
    sox.start(QStringLiteral("sox"), arguments);
    if (!sox.waitForFinished(20000))
        return false;
    const QString out = QString::fromUtf8(sox.readAllStandardError());
    const auto length = QRegularExpression(QStringLiteral("Length \\(seconds\\):\\s*([0-9.]+)")).match(out);
    if (!length.hasMatch())
        return false;
    *seconds = length.captured(1).toDouble();
    double best = -1;
    *frequency = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        bool okFrequency = false, okPower = false;
        const double bin = fields.value(0).toDouble(&okFrequency);
        const double power = fields.value(1).toDouble(&okPower);
        if (fields.size() == 2 && okFrequency && okPower && bin > 20 && power > best) {
            best = power;
            *frequency = bin;
        }
    }
    return best > 0;
}

int failures = 0;
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "audio check failed: %s\n", what);
        ++failures;
    }
}

class AudioTest : public ToolFixture
{
protected:
    // Records about 1.5 s from the tone, plays the recording to the null sink and records that.
    int microphoneToSpeaker()
    {
        PrivatePulse pulse;
        check(pulse.start(true), "private PulseAudio server started");
        check(pulse.feedTone(30), "the tone is fed to the pipe source");
        check(ArbeloFrameworkTest::waitUntil([] { return !QMediaDevices::audioInputs().isEmpty(); }, 10000),
              "the pipe source is listed");
        SystemViewToolInstance* microphoneInstance = nullptr;
        auto* microphone = place<MicrophoneController>(audioPlugin<MicrophonePlugin>(), {}, &microphoneInstance);
        SystemViewToolInstance* speakerInstance = nullptr;
        auto* speaker = place<SpeakerController>(audioPlugin<SpeakerPlugin>(), {}, &speakerInstance);
        check(microphone && speaker, "tools placed");
        if (!microphone || !speaker)
            return failures;
        check(microphone->isEnabled(), "the microphone is enabled");
        link(microphone, microphone->outputVoice(), speaker, speaker->audio());
        QByteArray voice;
        QObject::connect(microphone->outputVoice(), &SystemViewBaseIO::written, microphone,
                         [&] { voice = microphone->outputVoice()->currentValue().toByteArray(); });
        // About 1.5 s of sound, counted once the recorder writes (on a busy machine its pipeline
        // can take longer than that to start): its file has data once the first 0.7 s are in.
        const auto recordingHasData = [&] {
            const QDir folder(microphone->recordingFolder());
            const QFileInfoList files = folder.entryInfoList(QDir::Files);
            return microphone->isRecording() && !files.isEmpty() && files.constFirst().size() > 0;
        };
        microphone->startRecord();
        const auto dataOrEnded = [&] { return recordingHasData() || !microphone->isRecording(); };
        ArbeloFrameworkTest::waitUntil(dataOrEnded, 15000);
        bool writes = recordingHasData();
        if (!writes) {
            // Now and then on a busy machine the media backend's source stops while the recording
            // is set up (GStreamer, Qt 6.4: the source's streaming thread is paused by the set-up's
            // flush and never resumed), and no sound comes, then or at any later press: the tool
            // ends such a press, says why and makes a new capture for the next press. A user
            // presses again; so does the test, once, after saying what it saw.
            std::fprintf(stderr, "the recorder wrote nothing: recording %d, tone bytes fed %lld, error '%s'\n%s",
                         int(microphone->isRecording()), qlonglong(pulse.written),
                         qPrintable(microphone->lastError()), pulse.sourceOutputs().constData());
            check(!microphone->isRecording() && microphone->lastError().startsWith(QStringLiteral("No sound came from")),
                  "a press without sound ends with the reason");
            ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 10000);
            microphone->startRecord();
            writes = ArbeloFrameworkTest::waitUntil(recordingHasData, 15000);
        }
        check(writes, "the recorder writes");
        // Stopped once the file holds 1.3 s of sound (its header gives the bytes a second), however
        // long a loaded machine takes to get there.
        const auto recordedSeconds = [&] {
            const QFileInfoList files = QDir(microphone->recordingFolder()).entryInfoList(QDir::Files);
            QFile file(files.isEmpty() ? QString() : files.constFirst().filePath());
            if (!file.open(QIODevice::ReadOnly))
                return 0.0;
            const QByteArray header = file.read(44);
            if (header.size() < 44 || !header.startsWith("RIFF"))
                return 0.0;
            const quint32 bytesPerSecond = qFromLittleEndian<quint32>(header.constData() + 28);
            return bytesPerSecond == 0 ? 0.0 : double(file.size() - 44) / bytesPerSecond;
        };
        check(ArbeloFrameworkTest::waitUntil([&] { return recordedSeconds() >= 1.3; }, 20000),
              "the recording reaches 1.3 s");
        microphone->stopTimer();
        check(!microphone->isEnabled(), "disabled while the recorder finishes");
        check(ArbeloFrameworkTest::waitUntil([&] { return !voice.isEmpty(); }, 10000), "a recording reached voice");
        check(voice.startsWith("RIFF") && voice.mid(8, 4) == "WAVE", "the value is a WAV file");
        check(QDir(microphone->recordingFolder()).entryList(QDir::Files).isEmpty(), "the recording file is gone");
        check((QFileInfo(microphone->recordingFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup)) == 0,
              "the recording folder is private");
        const QString keep = qEnvironmentVariable("TOOL_AUDIO_KEEP_DIR");
        const QString recorded = (keep.isEmpty() ? pulse.folder.path() : keep) + QStringLiteral("/voice.wav");
        QFile file(recorded);
        if (file.open(QIODevice::WriteOnly))
            file.write(voice);
        file.close();
        double seconds = 0, frequency = 0;
        check(soxStat(recorded, &seconds, &frequency), "sox reads the recording");
        std::fprintf(stderr, "recording: %.2f s, %.0f Hz\n", seconds, frequency);
        check(seconds > 0.8 && seconds < 3, "the recording lasts about 1.5 s");
        check(std::abs(frequency - 440) < 30, "the recording holds the 440 Hz tone");

        // Recorded from the null sink's monitor (raw samples: nothing to finish when parec stops),
        // once parec is connected, while the speaker plays the recording.
        QProcess parec;
        const QString heard = (keep.isEmpty() ? pulse.folder.path() : keep) + QStringLiteral("/heard.raw");
        parec.setStandardOutputFile(heard);
        parec.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--raw"),
                                              QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                              QStringLiteral("--channels=1")});
        check(ArbeloFrameworkTest::waitUntil([&] { return QFileInfo(heard).size() > 8820; }, 10000), "parec records");
        const qint64 heardBefore = QFileInfo(heard).size();
        speaker->audio()->write(voice);
        const bool playing = ArbeloFrameworkTest::waitUntil([&] { return speaker->isPlaying(); }, 5000);
        if (!playing && speaker->player())
            std::fprintf(stderr, "player: status %d, error %s\n", int(speaker->player()->mediaStatus()),
                         qPrintable(speaker->player()->errorString()));
        check(playing, "the speaker plays");
        check(ArbeloFrameworkTest::waitUntil([&] { return !speaker->isPlaying(); }, 10000), "the playing ends");
        // parec has what was played once it wrote at least as long a sound since the play began
        // (44100 two-byte samples a second).
        const qint64 played = heardBefore + qint64(seconds * 44100) * 2;
        check(ArbeloFrameworkTest::waitUntil([&] { return QFileInfo(heard).size() >= played; }, 10000),
              "parec heard the whole sound");
        parec.terminate();
        parec.waitForFinished(3000);
        check(soxStat(heard, &seconds, &frequency, true), "sox reads what the sink played");
        std::fprintf(stderr, "heard: %.2f s, %.0f Hz\n", seconds, frequency);
        check(std::abs(frequency - 440) < 30, "the speaker played the 440 Hz tone");

        // The speaker's button: a click on the unselected tool selects it and plays the sound again;
        // the selected speaker has the focus, and Space pauses it.
        {
            auto window = PluginWindowTest::show(audioPlugin<SpeakerPlugin>()->systemViewItemUrl(), speakerInstance);
            QQuickItem* button = PluginWindowTest::find(window->rootObject(), QStringLiteral("playButton"));
            check(button && button->isEnabled(), "the speaker's button is enabled with a sound");
            check(!speakerInstance->selected(), "the speaker starts unselected");
            if (button)
                QTest::mouseClick(window.get(), Qt::LeftButton, {},
                                  button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            check(speakerInstance->selected(), "a click selects the speaker");
            check(ArbeloFrameworkTest::waitUntil([&] { return speaker->isPlaying(); }, 5000), "the click plays again");
            check(window->rootObject()->hasActiveFocus(), "the selected speaker has the focus");
            QTest::qWait(200);
            PluginWindowTest::grab(window.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("speaker-playing"));
            QTest::keyClick(window.get(), Qt::Key_Space);
            check(ArbeloFrameworkTest::waitUntil([&] { return !speaker->isPlaying(); }, 3000), "Space pauses");
        }

        // A press held to the limit (shortened here): the warning shows first, then the recording
        // stops by itself and is written.
        voice.clear();
        microphone->setLimits(400, 1000);
        microphone->startRecord();
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isWarning(); }, 3000), "the warning shows");
        check(microphone->isRecording(), "the warned recording goes on");
        check(ArbeloFrameworkTest::waitUntil([&] { return !microphone->isRecording(); }, 3000), "the limit stops it");
        check(!microphone->isWarning(), "the warning ends with the recording");
        check(ArbeloFrameworkTest::waitUntil([&] { return !voice.isEmpty(); }, 10000), "the recording at the limit is written");
        QFile limited(pulse.folder.filePath(QStringLiteral("limited.wav")));
        if (limited.open(QIODevice::WriteOnly))
            limited.write(voice);
        limited.close();
        check(soxStat(limited.fileName(), &seconds, &frequency), "sox reads the limited recording");
        std::fprintf(stderr, "limited recording: %.2f s\n", seconds);
        check(seconds > 0.5 && seconds < 2.5, "the limited recording lasts about the limit");
        microphone->setLimits(MicrophoneController::WARNING_MS, MicrophoneController::LIMIT_MS);
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 5000), "enabled again");

        // A cancelled press writes nothing.
        voice.clear();
        microphone->startRecord();
        QTest::qWait(300);
        microphone->stopTimerAndCancel();
        QTest::qWait(1000);
        check(voice.isEmpty(), "a cancelled recording writes nothing");

        // The palette lists the server's inputs and shows the one recording; a row clicked in its
        // list becomes the input (a second, silent source is plugged in for the choice).
        {
            QProcess plug;
            plug.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                                 QStringLiteral("source_name=quietsrc")});
            check(plug.waitForFinished(10000) && plug.exitCode() == 0, "a second source is plugged in");
            check(ArbeloFrameworkTest::waitUntil([] { return QMediaDevices::audioInputs().size() >= 2; }, 10000),
                  "the second source is listed");
            auto window = PluginWindowTest::show(audioPlugin<MicrophonePlugin>()->paletteUrl(), microphoneInstance);
            auto* sources = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("sources"));
            check(sources != nullptr, "the palette has its list of sources");
            if (!sources)
                return failures;
            const QVariantList devices = microphone->inputDevices();
            check(sources->property("count").toInt() == int(QMediaDevices::audioInputs().size()) && devices.size() >= 2,
                  "every input of the server is listed");
            check(sources->property("currentValue").toString() == microphone->activeInputDeviceId()
                      && !sources->property("displayText").toString().isEmpty(),
                  "the palette shows the input that records");
            int silent = -1;
            for (int i = 0; i < devices.size(); ++i)
                if (devices.at(i).toMap().value(QStringLiteral("id")).toString() == QLatin1String("quietsrc"))
                    silent = i;
            check(silent >= 0, "the silent source is listed");
            const auto centreOf = [](QQuickItem* item) {
                return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            };
            QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(sources));
            auto* popup = sources->property("popup").value<QObject*>();
            auto* list = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
            check(popup && popup->property("visible").toBool() && list, "a click opens the list");
            QQuickItem* row = nullptr;
            if (list && silent >= 0) {
                QTest::qWait(100);
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, silent));
            }
            check(row != nullptr, "the silent source's row is shown");
            PluginWindowTest::grab(window.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-palette-open"));
            if (row)
                QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(row));
            check(microphone->currentInputDeviceId() == QLatin1String("quietsrc"), "the clicked input is chosen");
            check(ArbeloFrameworkTest::waitUntil([&] { return sources->property("currentValue").toString() == QLatin1String("quietsrc"); }, 3000),
                  "the palette shows the chosen input");
            PluginWindowTest::grab(window.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-palette"));
        }

        // The chosen source is unplugged: the tool falls back to another input (or to none) and
        // never keeps the missing one.
        QString chosen;
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            if (device.id() == "testsrc")
                chosen = QString::fromUtf8(device.id());
        check(!chosen.isEmpty(), "the pipe source is listed by its name");
        microphone->setInputDevice(chosen);
        check(microphone->currentInputDeviceId() == chosen, "the pipe source is chosen");
        // The tone stops first: a write to the pipe after its reader is gone is a SIGPIPE.
        pulse.stopTone();
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QStringLiteral("module-pipe-source")});
        check(pactl.waitForFinished(10000) && pactl.exitCode() == 0, "the pipe source is unplugged");
        // Told by the platform, or at the latest on the next press.
        ArbeloFrameworkTest::waitUntil([&] { return microphone->currentInputDeviceId() != chosen; }, 2000);
        voice.clear();
        microphone->startRecord();
        QTest::qWait(300);
        microphone->stopTimer();
        check(microphone->currentInputDeviceId() != chosen, "the tool leaves the unplugged source");
        bool listed = false;
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            listed = listed || QString::fromUtf8(device.id()) == microphone->currentInputDeviceId();
        check(listed == microphone->hasInputDevice(), "the fallback input is a listed one, or there is none");
        if (!listed) {
            check(!microphone->isEnabled() && !microphone->lastError().isEmpty(), "no input left: disabled, with the reason");
            QTest::qWait(500);
            check(voice.isEmpty(), "no input left: nothing written");
        }
        std::fprintf(stderr, "fallback input: '%s'\n", qPrintable(microphone->currentInputDeviceId()));

        // A source that gives no sound (a pipe source nothing is written to), plugged in and chosen
        // at once: the press ends by itself with the reason, having written nothing.
        const QString silentFifo = pulse.folder.filePath(QStringLiteral("silent.fifo"));
        QProcess plugSilent;
        plugSilent.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-pipe-source"),
                                                   QStringLiteral("source_name=silentsrc"), QStringLiteral("file=") + silentFifo,
                                                   QStringLiteral("format=s16le"), QStringLiteral("rate=44100"),
                                                   QStringLiteral("channels=1")});
        check(plugSilent.waitForFinished(10000) && plugSilent.exitCode() == 0, "a silent source is plugged in");
        check(ArbeloFrameworkTest::waitUntil([] {
                  for (const QAudioDevice& device : QMediaDevices::audioInputs())
                      if (device.id() == "silentsrc")
                          return true;
                  return false;
              }, 10000), "the platform lists the silent source");
        check(ArbeloFrameworkTest::waitUntil([&] {
                  return microphone->isEnabled() && QDir(microphone->recordingFolder()).entryList(QDir::Files).isEmpty();
              }, 10000), "the last press is over");
        microphone->setInputDevice(QStringLiteral("silentsrc"));
        check(microphone->activeInputDeviceId() == QLatin1String("silentsrc"), "a source just plugged in is chosen");
        const int soundWait = 1500;
        microphone->setLimits(MicrophoneController::WARNING_MS, MicrophoneController::LIMIT_MS, soundWait);
        voice.clear();
        microphone->startRecord();
        check(microphone->isRecording(), "the silent source records");
        check(ArbeloFrameworkTest::waitUntil([&] { return !microphone->isRecording(); }, soundWait * 4),
              "a press without sound ends by itself");
        // (The backend may also end it first, with an error of its stream.)
        check(!microphone->lastError().isEmpty(), "the tool says why");
        QTest::qWait(500);
        check(voice.isEmpty(), "a press without sound writes nothing");
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 10000), "enabled again");
        std::fprintf(stderr, "silent source: '%s'\n", qPrintable(microphone->lastError()));
        // Sound comes from it now: the next press, on the capture made anew, records it (the one
        // that gave nothing would not).
        check(pulse.feedTone(20, silentFifo), "the tone is fed to the source that was silent");
        microphone->setLimits(MicrophoneController::WARNING_MS, MicrophoneController::LIMIT_MS);
        microphone->startRecord();
        check(ArbeloFrameworkTest::waitUntil(recordingHasData, 15000), "the next press records");
        check(ArbeloFrameworkTest::waitUntil([&] { return recordedSeconds() >= 1; }, 15000), "a second of it");
        microphone->stopTimer();
        check(ArbeloFrameworkTest::waitUntil([&] { return !voice.isEmpty(); }, 10000), "and it is written");
        check(microphone->lastError().isEmpty(), "without a reason left over");
        pulse.stopTone();
        return failures;
    }

    // The microphone in the editor's system view, as a person uses it with the keyboard: taken by a
    // rubber band drawn with the mouse (Shift held), it has the keyboard, and Space held records
    // (the view, which pans while Space is held, does not take it); released, the recording reaches
    // "voice". An input id that no input has leaves it without a device: disabled, and Space then
    // records nothing; the listed input chosen again records.
    int spaceOnASelectedMicrophone()
    {
        PrivatePulse pulse;
        check(pulse.start(true), "private PulseAudio server started");
        check(pulse.feedTone(60), "the tone is fed to the pipe source");
        check(ArbeloFrameworkTest::waitUntil([] { return !QMediaDevices::audioInputs().isEmpty(); }, 10000),
              "the pipe source is listed");
        SystemViewToolInstance* instance = nullptr;
        auto* microphone = place<MicrophoneController>(audioPlugin<MicrophonePlugin>(), {}, &instance);
        check(microphone, "the microphone is placed");
        if (!microphone)
            return failures;
        instance->setposition(200, 160);
        instance->setname(QStringLiteral("microphone"));
        QByteArray voice;
        QObject::connect(microphone->outputVoice(), &SystemViewBaseIO::written, microphone,
                         [&] { voice = microphone->outputVoice()->currentValue().toByteArray(); });
        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
        check(workspace != nullptr, "the workspace is shown");
        if (!workspace)
            return failures;
        QQuickItem* item = nullptr;
        check(ArbeloFrameworkTest::waitUntil([&] {
                  item = PluginWindowTest::find(workspace->contentItem(), QStringLiteral("instance_microphone"));
                  return item && item->isVisible() && item->width() > 0;
              }, 5000), "the microphone is shown");
        if (!item)
            return failures;
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 10000), "the microphone is enabled");
        const QRect shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        const auto band = [&] {
            const QPoint from = shown.topLeft() - QPoint(30, 30), to = shown.bottomRight() + QPoint(30, 30);
            QTest::mousePress(workspace.get(), Qt::LeftButton, Qt::ShiftModifier, from);
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(workspace.get(), from + (to - from) * i / 8, 5);
            QTest::mouseRelease(workspace.get(), Qt::LeftButton, Qt::ShiftModifier, to, 5);
        };
        band();
        check(instance->selected(), "the rubber band selects the microphone");
        const auto recordingHasData = [&] {
            const QFileInfoList files = QDir(microphone->recordingFolder()).entryInfoList(QDir::Files);
            return microphone->isRecording() && !files.isEmpty() && files.constFirst().size() > 44 * 1024;
        };
        QTest::keyPress(workspace.get(), Qt::Key_Space);
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isRecording(); }, 2000), "Space held records");
        if (!ArbeloFrameworkTest::waitUntil(recordingHasData, 15000) && !microphone->lastError().isEmpty()) {
            // A press without sound (see above) ends by itself: the user presses again.
            QTest::keyRelease(workspace.get(), Qt::Key_Space);
            ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 10000);
            QTest::keyPress(workspace.get(), Qt::Key_Space);
            ArbeloFrameworkTest::waitUntil(recordingHasData, 15000);
        }
        check(recordingHasData(), "the recorder writes while Space is held");
        PluginWindowTest::grab(workspace.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-space-recording"));
        QTest::keyRelease(workspace.get(), Qt::Key_Space);
        check(ArbeloFrameworkTest::waitUntil([&] { return !voice.isEmpty(); }, 10000), "released, the recording reaches voice");
        check(voice.startsWith("RIFF") && voice.mid(8, 4) == "WAVE", "the value is a WAV file");
        check(ArbeloFrameworkTest::waitUntil([&] { return microphone->isEnabled(); }, 10000), "enabled again");

        // No input has that id: the audio input is given a null device, that is Qt's default input,
        // and the id chosen is kept.
        microphone->setInputDevice(QStringLiteral("no-such-input"));
        check(microphone->currentInputDeviceId() == QLatin1String("no-such-input"), "the id chosen is kept");
        PluginWindowTest::grab(workspace.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-unknown-device"));
        microphone->setInputDevice(QStringLiteral("testsrc"));
        check(microphone->activeInputDeviceId() == QLatin1String("testsrc") && microphone->isEnabled(),
              "the listed input chosen again enables it");
        pulse.stopTone();
        return failures;
    }

    // No source at all: the microphone is disabled and writes nothing; the speaker keeps the sound.
    int withoutDevices()
    {
        qputenv("PULSE_SERVER", "unix:/nonexistent/native");
        SystemViewToolInstance* microphoneInstance = nullptr;
        // A new microphone says, in the debug log, the codec its recorder writes.
        static QStringList codecLines;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg && text.startsWith(QLatin1String("audio codec : ")))
                codecLines << text;
        });
        auto* microphone = place<MicrophoneController>(audioPlugin<MicrophonePlugin>(), {}, &microphoneInstance);
        qInstallMessageHandler(previous);
        check(codecLines.size() == 1 && codecLines.first().contains(QLatin1String("Wave")),
              qPrintable(QStringLiteral("the codec traced: ") + codecLines.join(QLatin1Char('|'))));
        SystemViewToolInstance* speakerInstance = nullptr;
        auto* speaker = place<SpeakerController>(audioPlugin<SpeakerPlugin>(), {}, &speakerInstance);
        if (!microphone || !speaker)
            return 1;
        check(!microphone->isEnabled() && !microphone->hasInputDevice(), "no microphone: disabled");
        {
            auto window = PluginWindowTest::show(audioPlugin<MicrophonePlugin>()->paletteUrl(), microphoneInstance);
            auto* sources = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("sources"));
            // What the empty field shows: its placeholder's text.
            auto* field = sources ? sources->property("textfield").value<QObject*>() : nullptr;
            auto* shown = field ? field->property("placeholder").value<QObject*>() : nullptr;
            check(sources && sources->property("count").toInt() == 0 && shown
                      && shown->property("text").toString() == QLatin1String("No input device available"),
                  "no microphone: the palette says so");
            PluginWindowTest::grab(window.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-palette-none"));
            // The item: its button disabled, with the no-microphone glyph; a click records nothing.
            auto item = PluginWindowTest::show(audioPlugin<MicrophonePlugin>()->systemViewItemUrl(), microphoneInstance);
            auto* button = item->rootObject()->findChild<QQuickItem*>(QStringLiteral("talkButton"));
            auto* glyph = item->rootObject()->findChild<QQuickItem*>(QStringLiteral("talkGlyph"));
            check(button && !button->isEnabled() && glyph && glyph->property("text").toString() == QStringLiteral("\ue817"),
                  "no microphone: the item shows it, its button disabled");
            if (button)
                QTest::mouseClick(item.get(), Qt::LeftButton, Qt::NoModifier,
                                  button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            PluginWindowTest::grab(item.get(), "TOOL_ITEM_PNG_DIR", QStringLiteral("microphone-item-none"));
        }
        bool written = false;
        QObject::connect(microphone->outputVoice(), &SystemViewBaseIO::written, microphone, [&] { written = true; });
        microphone->startRecord();
        QTest::qWait(200);
        microphone->stopTimer();
        QTest::qWait(300);
        check(!written, "no microphone: nothing written");
        check(!microphone->lastError().isEmpty(), "no microphone: the tool says why");
        speaker->audio()->write(QByteArray("RIFF...."));
        check(!speaker->hasOutputDevice(), "no output: the speaker says so");
        check(!speaker->player(), "no output: nothing is played yet");
        // The audio input and the list of devices that the microphone made, destroyed elsewhere,
        // are forgotten and told; the tool then records nothing.
        QSignalSpy inputChanged(microphone, &MicrophoneController::audioInputChanged);
        QSignalSpy devicesChanged(microphone, &MicrophoneController::mediaDevicesChanged);
        delete microphone->audioInput();
        delete microphone->mediaDevices();
        check(!microphone->audioInput() && inputChanged.count() == 1, "a destroyed audio input is forgotten");
        check(!microphone->mediaDevices() && devicesChanged.count() == 1, "a destroyed list of devices is forgotten");
        microphone->startRecord();
        check(!microphone->isRecording() && !microphone->isEnabled(), "without its audio input it records nothing");
        return failures;
    }

    // A sound that comes while the server has no output is kept, said once in the log, and played
    // once an output is plugged in.
    int outputPluggedInLater()
    {
        PrivatePulse pulse;
        check(pulse.start(false, false), "private PulseAudio server started without any output");
        check(QMediaDevices::audioOutputs().isEmpty(), "no output is listed");
        auto* speaker = place<SpeakerController>(audioPlugin<SpeakerPlugin>());
        if (!speaker)
            return 1;
        QProcess sox;
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("wav"),
                                          QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                          QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("synth"),
                                          QStringLiteral("1"), QStringLiteral("sine"), QStringLiteral("440")});
        check(sox.waitForFinished(20000), "sox makes a tone");
        const QByteArray sound = sox.readAllStandardOutput();
        check(sound.startsWith("RIFF"), "the tone is a WAV file");
        static int told = 0;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("no audio output exists")))
                ++told;
        });
        speaker->audio()->write(sound);
        speaker->audio()->write(sound + QByteArray(1, '\0'));
        qInstallMessageHandler(previous);
        check(told == 1, "no output: said once in the log");
        check(!speaker->hasOutputDevice() && !speaker->isPlaying(), "no output: the sound is kept, not played");

        QProcess plug;
        plug.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                             QStringLiteral("sink_name=latesink")});
        check(plug.waitForFinished(10000) && plug.exitCode() == 0, "an output is plugged in");
        check(ArbeloFrameworkTest::waitUntil([&] { return speaker->hasOutputDevice(); }, 10000), "the output is seen");
        check(ArbeloFrameworkTest::waitUntil([&] { return speaker->isPlaying(); }, 10000),
              "the kept sound plays on the new output");
        return failures;
    }
};

} // namespace

TEST_F(AudioTest, MicrophoneRecordsAndSpeakerPlays)
{
    if (!audioToolsPresent())
        GTEST_SKIP() << "PulseAudio or sox is missing";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(microphoneToSpeaker())), ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, SpaceRecordsOnAMicrophoneSelectedInTheView)
{
    if (!audioToolsPresent())
        GTEST_SKIP() << "PulseAudio or sox is missing";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(spaceOnASelectedMicrophone())), ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, KeptSoundPlaysOnceAnOutputComes)
{
    if (!audioToolsPresent())
        GTEST_SKIP() << "PulseAudio or sox is missing";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(outputPluggedInLater())), ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, WithoutAudioDevices)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(withoutDevices())), ::testing::ExitedWithCode(0), "");
}
#endif
