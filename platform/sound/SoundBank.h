// The game's sounds: the seven WAVs embedded at :/sounds/<NAME>.wav, played
// through one output on one channel, so a new sound cuts off the last.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tiraluk {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a complete RIFF/WAVE file and returns at once; cuts off the
    // sound still playing. Failures are silent.
    virtual void playWave(const QString& name, const QByteArray& wavFile) = 0;
    // The desktop's default alert sound.
    virtual void playDefaultAlert() = 0;
};

class SoundBank {
public:
    explicit SoundBank(SoundOutput& output);
    // Looks the name up without regard to case; an unknown name plays the
    // default alert.
    void play(const QString& name);

private:
    SoundOutput& output_;
    QHash<QString, QByteArray> waves_;  // upper-case name -> WAV file
};

// The real output through SDL2_mixer. Call OpenSystemSound() once after the
// board window is shown; before that, and without an audio device, it plays
// nothing. The default alert is the desktop's bell (QApplication::beep).
SoundOutput& SystemSoundOutput();
void OpenSystemSound();
// Stops the sound and releases the audio device; safe when never opened.
// Runs at exit by itself; a later OpenSystemSound() opens the device again.
void CloseSystemSound();

}  // namespace tiraluk
