#include "microphonecontroller.h"

#include <QAudioInput>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPainter>
#include <QUrl>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "toolcommon.h"

MicrophoneController::MicrophoneController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
    , _folder(QDir::tempPath() + QStringLiteral("/tool_Microphone-XXXXXX"))
{
    setinstanceSize(80, 80);
    setinstanceMinimumSize(80, 80);
    setinstanceMaximumSize(80, 80);
    _outputVoice = createOutput(QStringLiteral("voice"), IOValueType::DATA, -1);
    if (_outputVoice)
        connect(_outputVoice, &QObject::destroyed, this, &MicrophoneController::_onoutputVoiceDestroyed);
    _audioInput = new QAudioInput(this);
    _mediaDevices = new QMediaDevices(this);
    _limitTimer.setInterval(LIMIT_MS);
    _warningTimer.setInterval(WARNING_MS);
    _soundCheck.setSingleShot(true);
    _soundCheck.setInterval(SOUND_WAIT_MS);
    _format.setFileFormat(QMediaFormat::Wave);
    _format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    _makeCapture();
    qDebug() << "audio codec : " << _recorder->mediaFormat().audioCodec();
    _watchAudioInput();
    connect(_mediaDevices, &QMediaDevices::audioInputsChanged, this, &MicrophoneController::_updateHashList);
    connect(_mediaDevices, &QObject::destroyed, this, &MicrophoneController::_onmediaDevicesDestroyed);
    connect(&_warningTimer, &QTimer::timeout, this, &MicrophoneController::_activateWarning);
    connect(&_limitTimer, &QTimer::timeout, this, &MicrophoneController::stopTimer);
    connect(&_soundCheck, &QTimer::timeout, this, &MicrophoneController::_checkSound);
    _askPermissions();
    _setEnabled(hasInputDevice());
    _updateHashList();
}

// The capture session joining the audio input to a recorder of WAV files.
void MicrophoneController::_makeCapture()
{
    _session = new QMediaCaptureSession(this);
    _recorder = new QMediaRecorder(this);
    _session->setAudioInput(_audioInput);
    _recorder->setMediaFormat(_format);
    _recorder->setAudioBitRate(-1);
    _recorder->setAudioSampleRate(-1);
    _recorder->setAudioChannelCount(-1);
    _session->setRecorder(_recorder);
    connect(_recorder, &QMediaRecorder::recorderStateChanged, this, &MicrophoneController::_onRecorderStateReceived);
    connect(_recorder, &QMediaRecorder::errorOccurred, this, &MicrophoneController::_onRecorderError);
}

// The platform's microphone permission: asked while it is undetermined, read again once answered
// (a denial is not reported). Qt before 6.5 has no such permission: access is the platform's,
// counted as granted.
void MicrophoneController::_askPermissions()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QMicrophonePermission permission;
    if (qApp && qApp->checkPermission(permission) == Qt::PermissionStatus::Undetermined)
        qApp->requestPermission(permission, this, [this](const QPermission&) { _askPermissions(); });
#endif
}

MicrophoneController::~MicrophoneController()
{
    _soundCheck.stop();
    disconnect(_recorder, nullptr, this, nullptr);
    if (_recorder->recorderState() != QMediaRecorder::StoppedState)
        _recorder->stop();
    // Taken apart here, the session last: left to the order of the children, an input made after
    // the session (each change of devices makes one) outlived it and its destructor reached the
    // freed session.
    if (_audioInput)
        disconnect(_audioInput, nullptr, this, nullptr);
    _session->setAudioInput(nullptr);
    _session->setRecorder(nullptr);
    delete _audioInput;
    _audioInput = nullptr;
    delete _recorder;
    _recorder = nullptr;
    delete _session;
    _session = nullptr;
}

bool MicrophoneController::hasInputDevice() const
{
    return _audioInput && !_audioInput->device().isNull() && !QMediaDevices::audioInputs().isEmpty();
}

QVariantList MicrophoneController::inputDevices() const
{
    QVariantList devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        devices.append(QVariantMap{{QStringLiteral("id"), QString::fromUtf8(device.id())},
                                   {QStringLiteral("description"), device.description()}});
    return devices;
}

QString MicrophoneController::activeInputDeviceId() const
{
    return _audioInput && !_audioInput->device().isNull() ? QString::fromUtf8(_audioInput->device().id()) : QString();
}

void MicrophoneController::setLimits(int warningMs, int limitMs, int soundWaitMs)
{
    _warningTimer.setInterval(warningMs);
    _limitTimer.setInterval(limitMs);
    _soundCheck.setInterval(soundWaitMs);
}

void MicrophoneController::setcurrentInputDeviceId(const QString& id)
{
    if (id == _currentInputDeviceId)
        return;
    _currentInputDeviceId = id;
    Q_EMIT currentInputDeviceIdChanged();
}

void MicrophoneController::_setWarning(bool value)
{
    if (value != _isWarning) {
        _isWarning = value;
        Q_EMIT isWarningChanged();
    }
}

void MicrophoneController::_setRecording(bool value)
{
    if (value != _isRecording) {
        _isRecording = value;
        Q_EMIT isRecordingChanged();
    }
}

void MicrophoneController::_setEnabled(bool value)
{
    if (value != _isEnabled) {
        _isEnabled = value;
        Q_EMIT isEnabledChanged();
    }
}

void MicrophoneController::_setLastError(const QString& error)
{
    if (error != _lastError) {
        _lastError = error;
        Q_EMIT lastErrorChanged();
    }
}

void MicrophoneController::_udpateIsEnable()
{
    _setEnabled(hasInputDevice());
    Q_EMIT hasInputDeviceChanged();
}

void MicrophoneController::_updateHashList()
{
    if (!_mediaDevices)
        return;
    _devices.clear();
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        _devices.insert(QString::fromUtf8(device.id()), device);
    _cleanIfDeviceNotInList();
    Q_EMIT hasInputDeviceChanged();
}

void MicrophoneController::_replaceAudioInput()
{
    QAudioInput* old = _audioInput;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    _audioInput = new QAudioInput(this);
    _session->setAudioInput(_audioInput);
    _watchAudioInput();
    Q_EMIT audioInputChanged();
    delete old;
    _setEnabled(hasInputDevice());
    setcurrentInputDeviceId(QString::fromUtf8(_audioInput->device().id()));
}

// The audio input now in use: its device changes and its destruction are followed (a replaced
// one is let go of first).
void MicrophoneController::_watchAudioInput()
{
    connect(_audioInput, &QAudioInput::deviceChanged, this, &MicrophoneController::_udpateIsEnable);
    connect(_audioInput, &QObject::destroyed, this, &MicrophoneController::_onaudioInputDestroyed);
}

// The objects the controller made, destroyed from elsewhere: forgotten and told.
void MicrophoneController::_onmediaDevicesDestroyed()
{
    _mediaDevices = nullptr;
    Q_EMIT mediaDevicesChanged();
}

void MicrophoneController::_onaudioInputDestroyed()
{
    _audioInput = nullptr;
    if (_session)
        _session->setAudioInput(nullptr);
    Q_EMIT audioInputChanged();
    _udpateIsEnable();
}

void MicrophoneController::_cleanIfDeviceNotInList()
{
    if (_audioInput && _devices.contains(QString::fromUtf8(_audioInput->device().id())))
        return;
    _replaceAudioInput();
}

void MicrophoneController::setInputDevice(const QString& id)
{
    if (!_audioInput)
        return;
    // A device plugged in a moment ago may be listed by the platform before it said so.
    if (!_devices.contains(id))
        _updateHashList();
    // An id of no listed input gives the audio input a null device: Qt's default input.
    _audioInput->setDevice(_devices.value(id));
    setcurrentInputDeviceId(id);
    _udpateIsEnable();
}

void MicrophoneController::startRecord()
{
    // The platform does not always tell when a source goes away: the list is read again on each
    // press, so that an unplugged source is left for another one (or none) before recording.
    if (_recorder->recorderState() == QMediaRecorder::StoppedState)
        _updateHashList();
    if (!hasInputDevice()) {
        _setLastError(tr("No microphone is available"));
        return;
    }
    if (_recorder->recorderState() == QMediaRecorder::StoppedState) {
        _failed = false;
        _cancel = false;
        _recordingPath = _folder.isValid() ? _folder.filePath(QStringLiteral("recording-%1.wav").arg(++_recordingCount))
                                           : QString();
        if (_recordingPath.isEmpty()) {
            _setLastError(tr("No private folder for the recordings could be made"));
            return;
        }
        QFile::remove(_recordingPath);
        _recorder->setOutputLocation(QUrl::fromLocalFile(_recordingPath));
        _setLastError(QString());
        _recorder->record();
        _soundCheck.start();
    }
    _warningTimer.start();
    _limitTimer.start();
    _setRecording(true);
}

void MicrophoneController::stopTimer()
{
    if (!_warningTimer.isActive() || !_limitTimer.isActive())
        return;
    _warningTimer.stop();
    _limitTimer.stop();
    _soundCheck.stop();
    _setWarning(false);
    _setEnabled(false);
    _setRecording(false);
    if (_recorder->recorderState() == QMediaRecorder::StoppedState)
        _onRecorderStateReceived();
    else
        _recorder->stop();
}

void MicrophoneController::stopTimerAndCancel()
{
    if (!_warningTimer.isActive() || !_limitTimer.isActive())
        return;
    _cancel = true;
    stopTimer();
}

// Sound has come once the recording's file holds anything (the WAV header is written with the
// first samples). A source that gives nothing (a silent or stalled device; with Qt 6.4's GStreamer
// backend, a source whose streaming stopped while the recording was being set up, which happens
// now and then on a busy machine, and then for every later recording) would make a press that
// writes nothing at its end: the press ends at once, discarded, says why, and the next press gets
// a new source.
void MicrophoneController::_checkSound()
{
    if (!_isRecording || _recordingPath.isEmpty() || QFileInfo(_recordingPath).size() > 0)
        return;
    const QString source = _audioInput ? _audioInput->device().description() : QString();
    qWarning() << "Microphone: no sound came from" << source << "in" << _soundCheck.interval() << "ms";
    _renewSource = true;
    stopTimerAndCancel();
    _setLastError(tr("No sound came from %1").arg(source));
}

void MicrophoneController::_activateWarning()
{
    _setWarning(true);
}

void MicrophoneController::_onRecorderError()
{
    _failed = true;
    // A capture whose recording failed is made anew for the next press too.
    _renewSource = true;
    _setLastError(tr("The recording failed: %1").arg(_recorder->errorString()));
    qWarning() << "Microphone recording failed:" << _recorder->errorString();
    _soundCheck.stop();
    if (_isRecording) {
        _warningTimer.stop();
        _limitTimer.stop();
        _setWarning(false);
        _setRecording(false);
    }
    if (_recorder->recorderState() == QMediaRecorder::StoppedState)
        _onRecorderStateReceived();
}

QByteArray MicrophoneController::_readWavFile()
{
    QFile file(_recordingPath);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Cannot open temporary audio file " + _recordingPath;
    } else {
        bytes = file.readAll();
        file.close();
    }
    QFile::remove(_recordingPath);
    return bytes;
}

void MicrophoneController::_onRecorderStateReceived()
{
    if (_recorder->recorderState() != QMediaRecorder::StoppedState || _recordingPath.isEmpty())
        return;
    if (_isRecording) // the recorder stopped by itself: a failure reported by errorOccurred
        return;
    if (_cancel || _failed) {
        QFile::remove(_recordingPath);
    } else {
        // What was read, empty when the recording could not be read, goes to the output all the same.
        const QByteArray bytes = _readWavFile();
        if (_outputVoice)
            _outputVoice->write(bytes, SystemViewBaseIO::NO_TIMESTAMP);
    }
    _cancel = false;
    _recordingPath.clear();
    if (_renewSource) {
        // A capture that gave no sound stays so for every later recording: the next press gets a
        // new one (session, recorder and input, for the same device), made once control is back
        // in the event loop (this runs in the recorder's signal).
        _renewSource = false;
        QTimer::singleShot(0, this, &MicrophoneController::_renewCapture);
    }
    _setEnabled(hasInputDevice());
}

void MicrophoneController::_renewCapture()
{
    if (_recorder->recorderState() != QMediaRecorder::StoppedState)
        return;
    const QAudioDevice device = _audioInput ? _audioInput->device() : QAudioDevice();
    disconnect(_recorder, nullptr, this, nullptr);
    QMediaCaptureSession* oldSession = _session;
    QMediaRecorder* oldRecorder = _recorder;
    QAudioInput* oldInput = _audioInput;
    if (oldInput)
        disconnect(oldInput, nullptr, this, nullptr);
    oldSession->setAudioInput(nullptr);
    oldSession->setRecorder(nullptr);
    _audioInput = device.isNull() ? new QAudioInput(this) : new QAudioInput(device, this);
    _watchAudioInput();
    _makeCapture();
    delete oldRecorder;
    delete oldSession;
    delete oldInput;
    Q_EMIT audioInputChanged();
    _setEnabled(hasInputDevice());
}

void MicrophoneController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    const QPointF centre(w / 2, h / 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (_outputVoice) {
        painter.setBrush(SystemViewBaseInstance::paintIOColor(palette, _outputVoice));
        painter.drawRect(QRectF(centre.x(), centre.y() - 2, w / 2, 4));
        SystemViewBaseInstance::paintIO(painter, palette, _outputVoice, QPointF(w, centre.y()), 1.0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolCommon::DARK_BADGE);
    painter.drawEllipse(centre, 25, 25);
    ToolCommon::fillCentred(painter, ToolCommon::glyphPath(QStringLiteral("ombtools-icons"), 36, QString(QChar(0xE80B))),
                            centre, Qt::white);
}
