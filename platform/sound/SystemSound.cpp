// SDL2_mixer output. Everything here runs on the UI thread; SDL mixes on its
// own audio thread from the chunks we hand it.
#include "platform/sound/SoundBank.h"

#include <QApplication>
#include <QHash>

#include <SDL.h>
#include <SDL_mixer.h>

namespace tiraluk {

namespace {

class SdlSoundOutput final : public SoundOutput {
public:
    ~SdlSoundOutput() override { close(); }

    void open()
    {
        if (tried_)
            return;
        tried_ = true;
        // Without this hint SDL's event subsystem, which audio pulls in,
        // turns SIGINT and SIGTERM into quit events nobody reads, and the
        // game could no longer be stopped by a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetMainReady();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        // 1024 frames is about 23 ms of latency at 44.1 kHz.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        // One channel: a new sound always replaces the one playing.
        Mix_AllocateChannels(1);
        open_ = true;
    }

    void close()
    {
        if (open_) {
            Mix_HaltChannel(-1);
            for (Mix_Chunk* chunk : std::as_const(chunks_))
                Mix_FreeChunk(chunk);
            chunks_.clear();
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            open_ = false;
        }
        tried_ = false;
    }

    void playWave(const QString& name, const QByteArray& wavFile) override
    {
        if (!open_)
            return;
        Mix_Chunk* chunk = chunks_.value(name, nullptr);
        if (!chunk) {
            // Decoded once into the device's format; the chunk owns a copy,
            // so wavFile need not outlive it.
            SDL_RWops* rw = SDL_RWFromConstMem(wavFile.constData(), static_cast<int>(wavFile.size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!chunk)
                return;
            chunks_.insert(name, chunk);
        }
        Mix_HaltChannel(0);
        Mix_PlayChannel(0, chunk, 0);
    }

    void playDefaultAlert() override
    {
        if (open_)
            Mix_HaltChannel(0);
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    }

private:
    bool tried_ = false;  // one attempt per open/close cycle: a missing
                          // sound server is not asked again on every sound
    bool open_ = false;
    QHash<QString, Mix_Chunk*> chunks_;  // by name; freed before the device closes
};

SdlSoundOutput& instance()
{
    static SdlSoundOutput output;
    return output;
}

}  // namespace

SoundOutput& SystemSoundOutput()
{
    return instance();
}

void OpenSystemSound()
{
    instance().open();
}

void CloseSystemSound()
{
    instance().close();
}

}  // namespace tiraluk
