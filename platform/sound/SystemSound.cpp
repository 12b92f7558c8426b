// SDL2_mixer output. Everything here runs on the UI thread; SDL mixes on its
// own audio thread from the chunks we hand it.
//
// SDL2 and SDL2_mixer are not linked: together they pull in some forty more
// shared libraries (codecs, synthesisers, sound servers) whose loading and
// symbol binding would sit in every start-up. They are loaded with dlopen the
// first time a sound is wanted, and only the functions below are resolved.
// The headers still give the types, constants and signatures.
//
// The device is open only while sound is playing and for a short idle time
// after: an open device keeps SDL's audio thread waking every buffer period
// (about 23 ms) even in silence.
#include "platform/sound/SoundBank.h"

#include <QApplication>
#include <QHash>
#include <QTimer>

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace tiraluk {

namespace {

const char* sdlLibrary = "libSDL2-2.0.so.0";
const char* mixerLibrary = "libSDL2_mixer-2.0.so.0";

// The device stays open this long after the last sound has ended, so a quick
// series of moves does not reopen it for every sound.
constexpr int IdleCloseMs = 2000;

// The few entry points used, resolved from the libraries loaded at run time.
struct SdlApi {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_SetMainReady) SetMainReady = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    // Loads both libraries and resolves every entry; false (and nothing kept
    // loaded) if any is missing. The libraries stay loaded once resolved:
    // SDL keeps process-wide state and does not expect to be unloaded.
    bool load()
    {
        void* sdl = dlopen(sdlLibrary, RTLD_NOW | RTLD_LOCAL);
        void* mixer = sdl ? dlopen(mixerLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
        bool ok = mixer != nullptr;
        auto resolve = [&ok](void* library, auto& entry, const char* name) {
            entry = ok ? reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name)) : nullptr;
            ok = ok && entry != nullptr;
        };
        resolve(sdl, SetHint, "SDL_SetHint");
        resolve(sdl, SetMainReady, "SDL_SetMainReady");
        resolve(sdl, InitSubSystem, "SDL_InitSubSystem");
        resolve(sdl, QuitSubSystem, "SDL_QuitSubSystem");
        resolve(sdl, RWFromConstMem, "SDL_RWFromConstMem");
        resolve(mixer, OpenAudio, "Mix_OpenAudio");
        resolve(mixer, QuerySpec, "Mix_QuerySpec");
        resolve(mixer, CloseAudio, "Mix_CloseAudio");
        resolve(mixer, AllocateChannels, "Mix_AllocateChannels");
        resolve(mixer, LoadWAV_RW, "Mix_LoadWAV_RW");
        resolve(mixer, FreeChunk, "Mix_FreeChunk");
        resolve(mixer, PlayChannel, "Mix_PlayChannel");
        resolve(mixer, HaltChannel, "Mix_HaltChannel");
        resolve(mixer, Playing, "Mix_Playing");
        if (!ok) {
            if (mixer)
                dlclose(mixer);
            if (sdl)
                dlclose(sdl);
            *this = SdlApi{};
        }
        return ok;
    }
};

class SdlSoundOutput;
SdlSoundOutput& instance();

class SdlSoundOutput final : public SoundOutput {
public:
    ~SdlSoundOutput() override { closeDevice(); }

    // Allows the device to be opened by the next sound.
    void arm() { armed_ = true; }

    // Closes the device and forgets a failed attempt; the next arm() may try
    // again.
    void disarm()
    {
        closeDevice();
        armed_ = false;
        failed_ = false;
    }

    void playWave(const QString& name, const QByteArray& wavFile) override
    {
        if (!openDevice())
            return;
        Mix_Chunk* chunk = chunks_.value(name, nullptr);
        if (!chunk) {
            // Decoded into the device's format; the chunk owns a copy, so
            // wavFile need not outlive it.
            SDL_RWops* rw = api_.RWFromConstMem(wavFile.constData(), static_cast<int>(wavFile.size()));
            chunk = rw ? api_.LoadWAV_RW(rw, 1) : nullptr;
            if (!chunk) {
                scheduleIdleClose(0);
                return;
            }
            chunks_.insert(name, chunk);
        }
        api_.HaltChannel(0);
        api_.PlayChannel(0, chunk, 0);
        scheduleIdleClose(static_cast<int>(qint64(chunk->alen) * 1000 / bytesPerSecond_));
    }

    void playDefaultAlert() override
    {
        if (open_)
            api_.HaltChannel(0);
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    }

    // At the end of the application object: as disarm(), and the timer goes.
    void shutDown()
    {
        disarm();
        idleTimer_.reset();
    }

private:
    // True when the device is open, opening it if allowed. A failure is not
    // retried until disarm(): a missing sound server or library is not asked
    // for again on every sound.
    bool openDevice()
    {
        if (open_)
            return true;
        if (!armed_ || failed_)
            return false;
        failed_ = true;
        if (!api_.PlayChannel && !api_.load())
            return false;
        // Without this hint SDL's event subsystem, which audio pulls in,
        // turns SIGINT and SIGTERM into quit events nobody reads, and the
        // game could no longer be stopped by a signal.
        api_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        api_.SetMainReady();
        if (api_.InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // 1024 frames is about 23 ms of latency at 44.1 kHz.
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (api_.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0 || !api_.QuerySpec(&rate, &format, &channels)) {
            api_.QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // Bytes of a decoded chunk per second of sound, for the idle timer.
        bytesPerSecond_ = std::max(1, rate * channels * int(SDL_AUDIO_BITSIZE(format) / 8));
        // One channel: a new sound always replaces the one playing.
        api_.AllocateChannels(1);
        failed_ = false;
        open_ = true;
        return true;
    }

    void closeDevice()
    {
        if (idleTimer_)
            idleTimer_->stop();
        if (!open_)
            return;
        api_.HaltChannel(-1);
        // Chunks are in the format of the device they were loaded for and
        // must be freed while the mixer is still open.
        for (Mix_Chunk* chunk : std::as_const(chunks_))
            api_.FreeChunk(chunk);
        chunks_.clear();
        api_.CloseAudio();
        api_.QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    // Closes the device IdleCloseMs after the sound of soundMs has ended,
    // unless another sound starts first. Without an event loop nothing is
    // closed until disarm().
    void scheduleIdleClose(int soundMs)
    {
        if (!QCoreApplication::instance())
            return;
        if (!idleTimer_) {
            idleTimer_ = std::make_unique<QTimer>();
            // The timer must not outlive the application object, and the
            // device is best closed while Qt still runs.
            qAddPostRoutine([] { instance().shutDown(); });
            idleTimer_->setSingleShot(true);
            QObject::connect(idleTimer_.get(), &QTimer::timeout, idleTimer_.get(), [this] {
                // The channel may still be draining on a slow machine.
                if (open_ && api_.Playing(0))
                    idleTimer_->start(IdleCloseMs);
                else
                    closeDevice();
            });
        }
        idleTimer_->start(soundMs + IdleCloseMs);
    }

    SdlApi api_;
    bool armed_ = false;   // OpenSystemSound() has been called
    bool failed_ = false;  // the last attempt to open failed
    bool open_ = false;
    int bytesPerSecond_ = 1;
    QHash<QString, Mix_Chunk*> chunks_;  // by name; freed before the device closes
    std::unique_ptr<QTimer> idleTimer_;  // created on the UI thread at the first sound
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
    instance().arm();
}

void CloseSystemSound()
{
    instance().disarm();
}

void SetSystemSoundLibraries(const char* sdl, const char* mixer)
{
    sdlLibrary = sdl;
    mixerLibrary = mixer;
}

}  // namespace tiraluk
