#pragma once

#include <QBuffer>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "document/system/systemviewbaseinstancecontroller.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>

// Plays every audio file written to "audio" on the default output.
//
// Without any audio output the file is kept, the tool says so (`hasOutputDevice`, one log line)
// and plays it as soon as an output appears. A file the backend cannot read from memory is played
// again from a file in a folder private to the tool.
class SpeakerController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY hasAudioChanged)
    Q_PROPERTY(float currentPosition READ currentPosition NOTIFY currentPositionChanged)
    Q_PROPERTY(SystemViewIO* audio READ audio NOTIFY audioChanged)
    Q_PROPERTY(bool hasOutputDevice READ hasOutputDevice NOTIFY hasOutputDeviceChanged)

public:
    explicit SpeakerController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~SpeakerController() override;

    bool isPlaying() const { return _isPlaying; }
    void setisPlaying(bool value);
    bool hasAudio() const { return _hasAudio; }
    void sethasAudio(bool value);
    float currentPosition() const { return _currentPosition; }
    SystemViewIO* audio() const { return _audio; }
    bool hasOutputDevice() const;
    QMediaPlayer* player() const { return _player; }

    Q_INVOKABLE void pausePlaying();
    Q_INVOKABLE void resumePlaying();

    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void isPlayingChanged();
    void hasAudioChanged();
    void currentPositionChanged();
    void audioChanged();
    void hasOutputDeviceChanged();

private Q_SLOTS:
    // A destroyed IO: its pointer is already null, its change is told.
    void _onaudioDestroyed() { Q_EMIT audioChanged(); }
    void _onAudioWritten();
    void _setCurrentPosition();
    void _onPlayerError();
    void _onOutputsChanged();

private:
    void _play(const QByteArray& bytes);
    void _resetAudioOutput();
    void _deletePlayer();

    bool _isPlaying = false;
    bool _hasAudio = false;
    float _currentPosition = 0;
    QPointer<SystemViewIO> _audio;
    QMediaPlayer* _player = nullptr;
    QAudioOutput* _output = nullptr;
    QBuffer* _buffer = nullptr;
    QMediaDevices* _devices = nullptr;
    QByteArray _pending;
    bool _waitingForOutput = false;
    // While a kept sound waits for an output: the list of outputs looked at again (the platform
    // does not always tell when one is plugged in).
    QTimer _outputPoll;
    bool _noOutputLogged = false;
    bool _fromFile = false;
    bool _endFlag = false;
    QTemporaryDir _folder;
};
