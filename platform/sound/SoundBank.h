// The game's sounds: the seven WAVs embedded at :/sounds/<NAME>.wav, played
// through one output on one channel, so a new sound cuts off the last.
#pragma once

#include <QByteArray>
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
};

// The real output through SDL2_mixer, loaded at run time. Call
// OpenSystemSound() once after the board window is shown: it only allows the
// first sound to open the device. Before that, and without an audio device or
// without the SDL libraries, it plays nothing. The device closes again about
// two seconds after a sound has ended (with a running event loop) and
// reopens for the next. The default alert is the desktop's bell
// (QApplication::beep).
SoundOutput& SystemSoundOutput();
void OpenSystemSound();
// Stops the sound and releases the audio device; safe when never opened.
// Runs at the end of the application object by itself; a later
// OpenSystemSound() allows the device again.
void CloseSystemSound();
// The sonames loaded for SDL2 and SDL2_mixer, for tests; takes effect at the
// next load. The strings must outlive their use.
void SetSystemSoundLibraries(const char* sdl, const char* mixer);

}  // namespace tiraluk
