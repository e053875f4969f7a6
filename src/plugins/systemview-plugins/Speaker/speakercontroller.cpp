/*
 * Plays the bytes written to the audio input through a media player that is rebuilt for each
 * sound. A write goes to _play, which either keeps the bytes until an output device exists or
 * feeds them to the player from a memory buffer; _onPlayerError then tries once more from a
 * temporary file. _pending holds the bytes for both the wait and the retry. Player signals drive
 * the properties seen by QML, and the player must be deleted before the buffer it reads.
 */
#include "speakercontroller.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QPainter>
#include <QTimer>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "toolcommon.h"

namespace {
// Relative comparison: 0.5 and 0.500001 count as equal (0.1 <= 0.5). When one side is 0 the limit
// is 0 too, so only an exact 0 equals it and the first move away from the start is reported.
bool speakerFuzzyEqual(float a, float b)
{
    return std::abs(a - b) * 100000.f <= std::min(std::abs(a), std::abs(b));
}
} // namespace

SpeakerController::SpeakerController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
    , _folder(QDir::tempPath() + QStringLiteral("/tool_Speaker-XXXXXX"))
{
    // Size, minimum and maximum are the same, which makes the tool fixed in size.
    setinstanceSize(85, 80);
    setinstanceMinimumSize(85, 80);
    setinstanceMaximumSize(85, 80);
    _audio = createInput(QStringLiteral("audio"), IOValueType::DATA, -1);
    if (_audio) {
        connect(_audio, &SystemViewBaseIO::written, this, &SpeakerController::_onAudioWritten);
        connect(_audio, &QObject::destroyed, this, &SpeakerController::_onaudioDestroyed);
    }
    _devices = new QMediaDevices(this);
    connect(_devices, &QMediaDevices::audioOutputsChanged, this, &SpeakerController::_onOutputsChanged);
    // The timer is only prepared here; _play starts it when a sound has to wait, and stops it once
    // an output exists.
    _outputPoll.setInterval(500);
    connect(&_outputPoll, &QTimer::timeout, this, [this] {
        if (hasOutputDevice())
            _onOutputsChanged();
    });
}

SpeakerController::~SpeakerController()
{
    // The player goes first because it still refers to the output and the buffer, and may be
    // reading a file in _folder, which is removed with the members after this body.
    _deletePlayer();
    delete _output;
    delete _buffer;
}

bool SpeakerController::hasOutputDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void SpeakerController::setisPlaying(bool value)
{
    if (value != _isPlaying) {
        _isPlaying = value;
        Q_EMIT isPlayingChanged();
    }
}

void SpeakerController::sethasAudio(bool value)
{
    if (value != _hasAudio) {
        _hasAudio = value;
        Q_EMIT hasAudioChanged();
    }
}

void SpeakerController::_deletePlayer()
{
    if (!_player)
        return;
    // Cut off before stop(), so that the old player's last signals cannot change the properties or
    // start the file retry.
    disconnect(_player, nullptr, this, nullptr);
    _player->stop();
    delete _player;
    _player = nullptr;
}

void SpeakerController::_resetAudioOutput()
{
    delete _output;
    // The default device is looked up at this moment, so a rebuilt output follows a default that
    // has changed since.
    _output = new QAudioOutput(QMediaDevices::defaultAudioOutput(), this);
    _output->setVolume(1.0f);
    if (_player)
        _player->setAudioOutput(_output);
}

void SpeakerController::_onAudioWritten()
{
    if (!_audio)
        return;
    _play(_audio->currentValue().toByteArray());
}

void SpeakerController::_play(const QByteArray& bytes)
{
    // The previous sound ends here even if the new one cannot be played yet.
    _deletePlayer();
    if (!hasOutputDevice()) {
        // Only the latest sound is kept: a second write during the wait replaces the first.
        _pending = bytes;
        _waitingForOutput = true;
        if (!_noOutputLogged)
            qWarning() << "Speaker: no audio output exists; the sound is kept and played when one appears";
        _noOutputLogged = true;
        _outputPoll.start();
        Q_EMIT hasOutputDeviceChanged();
        return;
    }
    _waitingForOutput = false;
    _outputPoll.stop();
    // When called from _onOutputsChanged, bytes is _pending itself, and the assignment leaves it
    // unchanged.
    _pending = bytes;
    // Each new sound gets its own single retry from a file.
    _fromFile = false;
    _player = new QMediaPlayer(this);
    connect(_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { setisPlaying(state == QMediaPlayer::PlayingState); });
    connect(_player, &QMediaPlayer::hasAudioChanged, this, &SpeakerController::sethasAudio);
    connect(_player, &QMediaPlayer::positionChanged, this, &SpeakerController::_setCurrentPosition);
    connect(_player, &QMediaPlayer::errorOccurred, this, &SpeakerController::_onPlayerError);
    _resetAudioOutput();
    // The player that read the old buffer was deleted at the top of this method.
    delete _buffer;
    _buffer = new QBuffer(this);
    _buffer->setData(bytes);
    _buffer->open(QIODevice::ReadOnly);
    _player->setSourceDevice(_buffer, QUrl());
    // Some backends (GStreamer in Qt 6.4) take no media from a device: the bytes are then played
    // from a private file.
    if (_player->mediaStatus() == QMediaPlayer::NoMedia) {
        _onPlayerError();
        return;
    }
    _player->play();
}

void SpeakerController::_onPlayerError()
{
    // _fromFile ends the retries: an error while playing the file comes back here and stops,
    // instead of looping.
    if (!_player || _fromFile || _pending.isEmpty() || !_folder.isValid())
        return;
    // Played again from a private file when the backend could not read the bytes from memory.
    const QString path = _folder.filePath(QStringLiteral("sound"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(_pending) != _pending.size())
        return;
    // Closed before the player opens it, so that all bytes are flushed to the file.
    file.close();
    _fromFile = true;
    _player->setSourceDevice(nullptr);
    _player->setSource(QUrl::fromLocalFile(path));
    _player->play();
}

void SpeakerController::_onOutputsChanged()
{
    Q_EMIT hasOutputDeviceChanged();
    if (_waitingForOutput && hasOutputDevice()) {
        // A later loss of all outputs is logged again.
        _noOutputLogged = false;
        _play(_pending);
    }
}

void SpeakerController::pausePlaying()
{
    if (_player)
        _player->pause();
}

void SpeakerController::resumePlaying()
{
    if (!_player)
        return;
    // The output is rebuilt on resume, so that playing continues on the device that is the default
    // now.
    _resetAudioOutput();
    _player->play();
}

void SpeakerController::_setCurrentPosition()
{
    float position = 0;
    if (_player && _player->duration() > 0) {
        const qint64 at = _player->position();
        const qint64 duration = _player->duration();
        // The end is reported in two steps. With a duration of 2000 ms, the first call at 2000
        // gives 1999/2000 = 0.9995 and sets _endFlag; the call 100 ms later finds the flag and
        // gives 1.0. Without a known duration the position stays 0.
        if (at != duration || _endFlag) {
            position = float(at) / float(duration);
            _endFlag = false;
        } else {
            position = float(at - 1) / float(duration);
            QTimer::singleShot(100, this, &SpeakerController::_setCurrentPosition);
            _endFlag = true;
        }
    }
    if (speakerFuzzyEqual(position, _currentPosition))
        return;
    _currentPosition = position;
    Q_EMIT currentPositionChanged();
}

void SpeakerController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double W = instanceWidth();
    const double H = instanceHeight();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (_audio) {
        painter.setBrush(SystemViewBaseInstance::paintIOColor(palette, _audio));
        // A bar 4 high from the left edge to the middle; the disc drawn later covers its inner
        // end.
        painter.drawRect(QRectF(0, H / 2 - 2, W / 2, 4));
        SystemViewBaseInstance::paintIO(painter, palette, _audio, QPointF(0, H / 2), 1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolCommon::DARK_BADGE);
    painter.drawEllipse(QRectF(W / 2 - 25, H / 2 - 25, 50, 50));
    QColor white(Qt::white);
    white.setAlphaF(0.4f);
    ToolCommon::fillCentred(painter, ToolCommon::glyphPath(QStringLiteral("ombtools-icons"), 36, QString(QChar(0xE803))),
                            QPointF(W / 2, H / 2), white);
}
