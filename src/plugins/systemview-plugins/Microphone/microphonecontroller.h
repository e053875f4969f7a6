#pragma once

#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QPermissions>
#endif

#include <QAudioDevice>
#include <QHash>
#include <QMediaCaptureSession>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "document/system/systemviewbaseinstancecontroller.h"

#include <QAudioInput>
#include <QMediaDevices>

// A push-to-talk microphone: what is recorded while the button is held goes to "voice" as one
// WAV file when it is released. A recording lasts at most 120 s (a warning from 110 s).
//
// Recordings go to a folder private to this tool (mode 0700), one new file per recording, removed
// once read; a recording that fails or comes out empty writes nothing and says why
// (`lastError`).
class MicrophoneController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(SystemViewIO* outputVoice READ outputVoice NOTIFY outputVoiceChanged)
    Q_PROPERTY(bool isWarning READ isWarning NOTIFY isWarningChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QMediaDevices* mediaDevices READ mediaDevices NOTIFY mediaDevicesChanged)
    Q_PROPERTY(QAudioInput* audioInput READ audioInput NOTIFY audioInputChanged)
    Q_PROPERTY(QString currentInputDeviceId READ currentInputDeviceId WRITE setcurrentInputDeviceId NOTIFY currentInputDeviceIdChanged)
    Q_PROPERTY(bool hasInputDevice READ hasInputDevice NOTIFY hasInputDeviceChanged)
    // The platform's audio inputs for the palette: {"id", "description"} in the platform's order.
    Q_PROPERTY(QVariantList inputDevices READ inputDevices NOTIFY hasInputDeviceChanged)
    // The id of the device that feeds the recording now (empty without one).
    Q_PROPERTY(QString activeInputDeviceId READ activeInputDeviceId NOTIFY hasInputDeviceChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    static constexpr int LIMIT_MS = 120000;
    static constexpr int WARNING_MS = 110000;
    // A recording whose file has no sound this long after it began ends the press with the reason.
    static constexpr int SOUND_WAIT_MS = 4000;

    explicit MicrophoneController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~MicrophoneController() override;

    SystemViewIO* outputVoice() const { return _outputVoice; }
    bool isWarning() const { return _isWarning; }
    bool isRecording() const { return _isRecording; }
    bool isEnabled() const { return _isEnabled; }
    QMediaDevices* mediaDevices() const { return _mediaDevices; }
    QAudioInput* audioInput() const { return _audioInput; }
    QString currentInputDeviceId() const { return _currentInputDeviceId; }
    void setcurrentInputDeviceId(const QString& id);
    bool hasInputDevice() const;
    QVariantList inputDevices() const;
    QString activeInputDeviceId() const;
    QString lastError() const { return _lastError; }
    // The folder the recordings go to (private to this tool).
    QString recordingFolder() const { return _folder.path(); }
    // Shorter limits, for the tests.
    void setLimits(int warningMs, int limitMs, int soundWaitMs = SOUND_WAIT_MS);

    Q_INVOKABLE void startRecord();
    Q_INVOKABLE void stopTimer();
    Q_INVOKABLE void stopTimerAndCancel();
    Q_INVOKABLE void setInputDevice(const QString& id);

    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void outputVoiceChanged();
    void isWarningChanged();
    void isRecordingChanged();
    void isEnabledChanged();
    void mediaDevicesChanged();
    void audioInputChanged();
    void currentInputDeviceIdChanged();
    void hasInputDeviceChanged();
    void lastErrorChanged();

private Q_SLOTS:
    // A destroyed IO: its pointer is already null, its change is told.
    void _onoutputVoiceDestroyed() { Q_EMIT outputVoiceChanged(); }
    void _onmediaDevicesDestroyed();
    void _onaudioInputDestroyed();
    // The property pattern's hooks of the value properties: nothing to forget.
    void _onisWarningDestroyed(QObject*) {}
    void _onisRecordingDestroyed(QObject*) {}
    void _onisEnabledDestroyed(QObject*) {}
    void _oncurrentInputDeviceIdDestroyed(QObject*) {}
    void _udpateIsEnable();
    void _updateHashList();
    void _cleanIfDeviceNotInList();
    void _activateWarning();
    void _onRecorderStateReceived();
    void _onRecorderError();
    void _checkSound();
    void _renewCapture();

private:
    void _askPermissions();
    void _makeCapture();
    void _setWarning(bool value);
    void _setRecording(bool value);
    void _setEnabled(bool value);
    void _setLastError(const QString& error);
    void _replaceAudioInput();
    void _watchAudioInput();
    QByteArray _readWavFile();

    QPointer<SystemViewIO> _outputVoice;
    bool _isWarning = false;
    bool _isRecording = false;
    bool _isEnabled = true;
    QMediaDevices* _mediaDevices = nullptr;
    QAudioInput* _audioInput = nullptr;
    QString _currentInputDeviceId;
    QString _lastError;
    QMediaRecorder* _recorder = nullptr;
    QMediaCaptureSession* _session = nullptr;
    QMediaFormat _format;
    QTimer _limitTimer;
    QTimer _warningTimer;
    QTimer _soundCheck;
    bool _renewSource = false;
    QTemporaryDir _folder;
    QString _recordingPath;
    int _recordingCount = 0;
    bool _cancel = false;
    // An input id was chosen that no listed input has: no device until another is chosen or the
    // list of inputs changes (then the default input).
    bool _failed = false;
    QHash<QString, QAudioDevice> _devices;
};
