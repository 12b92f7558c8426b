// Synthesises the game's seven sound effects and writes them as PCM
// RIFF/WAVE files into the directory given on the command line.
//
// Everything is computed in double precision at the file's own sample rate,
// then high-passed, faded at both edges, freed of DC, peak-normalised to
// -1 dBFS and rounded. Every random choice comes from a fixed seed, so the
// same source always gives byte-identical files.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: tiny, fast and identical on every platform, unlike the
// standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): white noise.
    double noise() { return 2.0 * uniform() - 1.0; }

private:
    std::uint64_t state_;
};

// Two channels of samples in the range -1..1 (before normalising).
struct Sound {
    int rate;
    int channels;
    std::vector<double> left;
    std::vector<double> right;  // unused when mono

    Sound(int sampleRate, int channelCount, double seconds) : rate(sampleRate), channels(channelCount)
    {
        // Exact sample count for the stated length.
        const auto n = static_cast<std::size_t>(std::lround(seconds * sampleRate));
        left.assign(n, 0.0);
        right.assign(n, 0.0);
    }
    std::size_t size() const { return left.size(); }
    double seconds(std::size_t i) const { return static_cast<double>(i) / rate; }
    std::size_t index(double t) const
    {
        return static_cast<std::size_t>(std::clamp(t * rate, 0.0, static_cast<double>(size())));
    }
    // Equal-power pan: -1 is hard left, +1 hard right.
    void add(std::size_t i, double v, double pan)
    {
        if (channels == 1) {
            left[i] += v;
            return;
        }
        const double a = (pan + 1.0) * kPi / 4.0;
        left[i] += v * std::cos(a) * std::numbers::sqrt2;
        right[i] += v * std::sin(a) * std::numbers::sqrt2;
    }
};

// Raised-cosine ramp from 0 (x <= 0) to 1 (x >= 1).
double smoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Topology-preserving state-variable filter (Simper); stays stable while
// its cutoff is swept every sample.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoffHz, double q, double rate)
    {
        const double g = std::tan(kPi * std::min(cutoffHz, 0.49 * rate) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

void filterChannel(std::vector<double>& x, double rate, const std::function<double(double)>& cutoffAt, double q,
                   double Svf::Out::*tap)
{
    Svf f;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = f.process(x[i], cutoffAt(i / rate), q, rate).*tap;
}

void lowPass(Sound& s, double hz, double q = std::numbers::sqrt2 / 2)
{
    filterChannel(
        s.left, s.rate, [hz](double) { return hz; }, q, &Svf::Out::low);
    if (s.channels == 2)
        filterChannel(
            s.right, s.rate, [hz](double) { return hz; }, q, &Svf::Out::low);
}

// One exponentially damped partial struck at t0: the building block of every
// struck object here (wood, stone, metal, bells). The onset is a sine at
// phase 0 with a sub-millisecond ramp, so it starts without a step.
struct Mode {
    double freq;  // Hz
    double amp;
    double tau;  // seconds to fall to 1/e
    double pan = 0.0;
    double glide = 0.0;      // relative pitch offset at the strike, relaxing to 0
    double glideTau = 0.02;  // seconds
};

void strike(Sound& s, double t0, const Mode& m)
{
    const std::size_t start = s.index(t0);
    const auto end = std::min(s.size(), start + static_cast<std::size_t>(m.tau * 9.0 * s.rate));
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / s.rate;
        const double f = m.freq * (1.0 + m.glide * std::exp(-t / m.glideTau));
        if (f >= 0.45 * s.rate)
            return;
        const double env = std::exp(-t / m.tau) * smoothStep(t / 0.0004);
        s.add(i, m.amp * env * std::sin(phase), m.pan);
        phase += kTwoPi * f / s.rate;
    }
}

// A short burst of band-passed noise: the contact itself, before any mode
// has built up.
void noiseBurst(Sound& s, Rng& rng, double t0, double amp, double tau, double centreHz, double q, double pan)
{
    Svf f;
    const std::size_t start = s.index(t0);
    const auto end = std::min(s.size(), start + static_cast<std::size_t>(tau * 10.0 * s.rate));
    for (std::size_t i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / s.rate;
        const double env = std::exp(-t / tau) * smoothStep(t / 0.0003);
        const double v = f.process(rng.noise(), centreHz, q, s.rate).band;
        s.add(i, amp * env * v, pan);
    }
}

// A small stereo room after the classic comb/all-pass design: four damped
// feedback combs and two all-passes per channel, the right channel with
// slightly longer delays so the tail is decorrelated and wide.
void reverb(Sound& s, double wet, double roomSize, double damping)
{
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    constexpr std::array<int, 6> combTuning{1116, 1188, 1277, 1356, 1422, 1491};
    constexpr std::array<int, 2> allPassTuning{556, 441};
    constexpr int stereoSpread = 23;
    const double scale = s.rate / 44100.0;

    auto run = [&](const std::vector<double>& in, int spread) {
        std::vector<Comb> combs;
        for (int d : combTuning)
            combs.push_back({std::vector<double>(std::max(1, static_cast<int>((d + spread) * scale)), 0.0)});
        std::vector<AllPass> passes;
        for (int d : allPassTuning)
            passes.push_back({std::vector<double>(std::max(1, static_cast<int>((d + spread) * scale)), 0.0)});
        std::vector<double> out(in.size(), 0.0);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i] * 0.015;
            double acc = 0.0;
            for (auto& c : combs) {
                const double y = c.buf[c.pos];
                c.store = y * (1.0 - damping) + c.store * damping;
                c.buf[c.pos] = x + c.store * roomSize;
                c.pos = (c.pos + 1) % c.buf.size();
                acc += y;
            }
            for (auto& a : passes) {
                const double b = a.buf[a.pos];
                a.buf[a.pos] = acc + b * 0.5;
                a.pos = (a.pos + 1) % a.buf.size();
                acc = b - acc;
            }
            out[i] = acc;
        }
        return out;
    };

    const std::vector<double> mono = [&] {
        std::vector<double> m(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            m[i] = s.channels == 2 ? 0.5 * (s.left[i] + s.right[i]) : s.left[i];
        return m;
    }();
    const auto wl = run(mono, 0);
    const auto wr = s.channels == 2 ? run(mono, stereoSpread) : wl;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s.left[i] += wet * wl[i];
        if (s.channels == 2)
            s.right[i] += wet * wr[i];
    }
}

// High-pass at ~25 Hz, fade the edges, remove any remaining DC and bring the
// peak to -1 dBFS. The DC correction is shaped like the fade window, so the
// first and last samples stay exactly at silence.
void finish(Sound& s, double fadeInSeconds, double fadeOutSeconds)
{
    const double rc = 1.0 / (kTwoPi * 25.0);
    const double a = rc / (rc + 1.0 / s.rate);
    auto highPass = [a](std::vector<double>& x) {
        double prevIn = 0.0;
        double prevOut = 0.0;
        for (double& v : x) {
            const double y = a * (prevOut + v - prevIn);
            prevIn = v;
            prevOut = y;
            v = y;
        }
    };

    const std::size_t n = s.size();
    std::vector<double> window(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = s.seconds(i);
        const double tEnd = s.seconds(n - 1 - i);
        window[i] = smoothStep(t / fadeInSeconds) * smoothStep(tEnd / fadeOutSeconds);
    }
    const double windowSum = [&] {
        double sum = 0.0;
        for (double w : window)
            sum += w;
        return sum;
    }();

    double peak = 0.0;
    auto shape = [&](std::vector<double>& x) {
        highPass(x);
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] *= window[i];
            sum += x[i];
        }
        const double c = sum / windowSum;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] -= c * window[i];
            peak = std::max(peak, std::abs(x[i]));
        }
    };
    shape(s.left);
    if (s.channels == 2)
        shape(s.right);

    const double gain = std::pow(10.0, -1.0 / 20.0) / peak;
    for (std::size_t i = 0; i < n; ++i) {
        s.left[i] *= gain;
        s.right[i] *= gain;
    }
}

// --- RIFF/WAVE writer: little-endian, byte by byte --------------------------

void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<unsigned char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool writeWave(const std::string& path, const Sound& s, int bits)
{
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(s.channels * bits / 8);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size()) * blockAlign;
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes + 1);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes + (dataBytes & 1));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // uncompressed PCM
    put16(out, static_cast<std::uint32_t>(s.channels));
    put32(out, static_cast<std::uint32_t>(s.rate));
    put32(out, static_cast<std::uint32_t>(s.rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint32_t>(bits));
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (int c = 0; c < s.channels; ++c) {
            const double v = c == 0 ? s.left[i] : s.right[i];
            if (bits == 16) {
                const long q = std::clamp(std::lround(v * 32767.0), -32767L, 32767L);
                put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
            } else {
                // 8-bit PCM is unsigned with silence at 128.
                const long q = std::clamp(std::lround(v * 127.0), -127L, 127L);
                out.push_back(static_cast<unsigned char>(128 + q));
            }
        }
    }
    if (dataBytes & 1)
        out.push_back(0);  // RIFF chunks are padded to an even size

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    return static_cast<bool>(file);
}

// --- The sounds -------------------------------------------------------------

// Free-free wooden bar: the first four bending modes, higher ones dying
// faster, as wood damps treble strongly.
void woodKnock(Sound& s, double t0, double f0, double amp, double pan, double glide)
{
    constexpr std::array<double, 4> ratio{1.0, 2.756, 5.404, 8.933};
    constexpr std::array<double, 4> level{1.0, 0.42, 0.2, 0.08};
    constexpr std::array<double, 4> tau{0.050, 0.022, 0.011, 0.006};
    for (std::size_t k = 0; k < ratio.size(); ++k)
        strike(s, t0, {f0 * ratio[k], amp * level[k], tau[k], pan, glide, 0.025});
}

// A stone lifted off wood: a firm woody knock that rises a touch in pitch,
// then a lighter, higher tick as it leaves the track.
Sound aufnehmen()
{
    Sound s(44100, 2, 0.61);
    Rng rng(0xA0F1);
    const double t0 = 0.004;
    noiseBurst(s, rng, t0, 0.35, 0.0012, 3200.0, 0.9, -0.1);
    woodKnock(s, t0, 560.0, 1.0, -0.15, -0.035);
    strike(s, t0, {205.0, 0.22, 0.030, -0.1});  // the board under the stone
    noiseBurst(s, rng, t0 + 0.062, 0.16, 0.0008, 4200.0, 0.9, 0.25);
    woodKnock(s, t0 + 0.062, 790.0, 0.42, 0.25, -0.02);
    reverb(s, 0.11, 0.62, 0.45);
    finish(s, 0.002, 0.010);
    return s;
}

// A stone set down in a metal ring: a hard, bright stone clack with a small
// bounce, and the ring itself answering with a gentle inharmonic ring that
// fades over the second. Each ring mode is a slightly detuned pair, spread
// across the stereo field, so the ring shimmers instead of whistling.
Sound ablegen()
{
    Sound s(44100, 2, 1.00);
    Rng rng(0xAB1E);
    const double t0 = 0.003;
    constexpr std::array<double, 5> clackHz{2350.0, 3710.0, 5130.0, 6880.0, 8460.0};
    constexpr std::array<double, 5> clackAmp{1.0, 0.8, 0.55, 0.35, 0.22};
    constexpr std::array<double, 5> clackTau{0.010, 0.007, 0.0055, 0.0042, 0.0032};
    for (std::size_t k = 0; k < clackHz.size(); ++k)
        strike(s, t0, {clackHz[k], clackAmp[k], clackTau[k], 0.0});
    noiseBurst(s, rng, t0, 0.9, 0.0018, 4500.0, 0.7, 0.0);
    // The bounce as the stone settles.
    for (std::size_t k = 0; k < 3; ++k)
        strike(s, t0 + 0.047, {clackHz[k] * 1.04, 0.22 * clackAmp[k], clackTau[k] * 0.8, 0.1});
    noiseBurst(s, rng, t0 + 0.047, 0.22, 0.001, 5000.0, 0.7, 0.1);

    // Bending modes of a thin circular ring: n(n^2-1)/sqrt(n^2+1), n = 2..5.
    constexpr std::array<double, 4> ringRatio{1.0, 2.828, 5.423, 8.771};
    constexpr std::array<double, 4> ringAmp{0.42, 0.24, 0.11, 0.045};
    constexpr std::array<double, 4> ringTau{0.24, 0.16, 0.10, 0.06};
    const double ringHz = 1040.0;
    for (std::size_t k = 0; k < ringRatio.size(); ++k) {
        const double f = ringHz * ringRatio[k];
        const double beat = 0.7 + 0.5 * static_cast<double>(k);  // Hz between the pair
        strike(s, t0 + 0.001, {f - beat / 2, ringAmp[k], ringTau[k], -0.45});
        strike(s, t0 + 0.001, {f + beat / 2, ringAmp[k], ringTau[k] * 0.92, 0.45});
    }
    reverb(s, 0.14, 0.72, 0.35);
    finish(s, 0.002, 0.040);
    return s;
}

// A soft felt-covered thud with a falling pitch; soft saturation gives it
// just enough harmonics to be heard on small speakers.
void thud(Sound& s, Rng& rng, double t0, double f, double amp)
{
    const std::size_t start = s.index(t0);
    const auto end = std::min(s.size(), start + static_cast<std::size_t>(0.3 * s.rate));
    Svf felt;
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / s.rate;
        const double env = smoothStep(t / 0.004) * std::exp(-t / 0.048);
        const double body = std::tanh(1.8 * std::sin(phase)) / std::tanh(1.8);
        const double touch = felt.process(rng.noise(), 700.0, 0.7, s.rate).low * std::exp(-t / 0.007);
        s.add(i, amp * (env * body + 0.5 * touch), 0.0);
        phase += kTwoPi * f * (1.0 + 0.35 * std::exp(-t / 0.015)) / s.rate;
    }
}

// "Uh-uh": two muted thuds, the second lower and softer.
Sound fehler()
{
    Sound s(44100, 2, 0.43);
    Rng rng(0xFE11);
    thud(s, rng, 0.005, 155.0, 1.0);
    thud(s, rng, 0.165, 131.0, 0.85);
    lowPass(s, 1500.0);
    finish(s, 0.002, 0.012);
    return s;
}

// A swish played backwards: band-passed noise swelling like a reversed
// decay, its band falling and rising again, moving from right to left.
Sound undo()
{
    Sound s(44100, 2, 1.00);
    Rng rng(0x0DD0);
    const double peakAt = 0.62;
    auto envelope = [peakAt](double t) {
        if (t < peakAt)
            return smoothStep(t / 0.06) * std::exp((t - peakAt) / 0.25);
        return 1.0 - smoothStep((t - peakAt) / 0.22);
    };
    // Band centre, interpolated in log-frequency: 3.2 kHz down to 600 Hz
    // and back up to 2.8 kHz.
    auto centre = [](double t) {
        const double lo = std::log(600.0);
        constexpr double turn = 0.42;
        if (t < turn)
            return std::exp(std::log(3200.0) + (lo - std::log(3200.0)) * smoothStep(t / turn));
        return std::exp(lo + (std::log(2800.0) - lo) * smoothStep((t - turn) / 0.40));
    };
    Svf bandL, bandR, airL, airR;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = s.seconds(i);
        const double common = rng.noise();
        const double nl = 0.75 * common + 0.45 * rng.noise();
        const double nr = 0.75 * common + 0.45 * rng.noise();
        const double fc = centre(t);
        const double l = bandL.process(nl, fc, 3.2, s.rate).band + 0.35 * airL.process(nl, fc * 2.1, 1.5, s.rate).band;
        const double r =
            bandR.process(nr, fc * 1.03, 3.2, s.rate).band + 0.35 * airR.process(nr, fc * 2.2, 1.5, s.rate).band;
        const double pan = 0.35 - 0.7 * smoothStep(t / 0.8);
        const double a = (pan + 1.0) * kPi / 4.0;
        const double e = envelope(t);
        s.left[i] += e * l * std::cos(a) * std::numbers::sqrt2;
        s.right[i] += e * r * std::sin(a) * std::numbers::sqrt2;
    }
    reverb(s, 0.10, 0.6, 0.5);
    finish(s, 0.004, 0.020);
    return s;
}

// Stones tumbling back onto the track: clicks of small stones at random
// moments, their rate rising to a dense rattle and then thinning out as the
// stones settle, over a quiet rumble of sliding. Mono at 11025 Hz, so every
// partial stays below 5 kHz.
Sound flush()
{
    Sound s(11025, 1, 1.75);
    Rng rng(0x51DE);
    const double peakAt = 0.55;
    auto rate = [peakAt](double t) {  // clicks per second
        if (t < peakAt)
            return 14.0 + 80.0 * (t / peakAt) * (t / peakAt);
        return 2.0 + 92.0 * std::exp(-(t - peakAt) / 0.25);
    };
    auto loudness = [peakAt](double t) {
        if (t < peakAt)
            return 0.55 + 0.45 * t / peakAt;
        return 0.3 + 0.7 * std::exp(-(t - peakAt) / 0.45);
    };

    auto click = [&](double t, double amp) {
        const int modes = 2 + static_cast<int>(rng.uniform() * 2.0);
        for (int k = 0; k < modes; ++k)
            strike(s, t, {rng.uniform(1400.0, 4800.0), amp * rng.uniform(0.4, 1.0), rng.uniform(0.004, 0.012)});
        if (rng.uniform() < 0.3)  // a bigger stone knocks lower
            strike(s, t, {rng.uniform(520.0, 1100.0), amp * 0.7, rng.uniform(0.012, 0.022)});
        noiseBurst(s, rng, t, amp * 0.5, 0.0007, 3000.0, 0.8, 0.0);
    };

    // Poisson process with a time-varying rate, by thinning.
    constexpr double maxRate = 100.0;
    double t = 0.01;
    while (true) {
        t += -std::log(1.0 - rng.uniform()) / maxRate;
        if (t > 1.42)
            break;
        if (rng.uniform() < rate(t) / maxRate)
            click(t, loudness(t) * rng.uniform(0.35, 1.0));
    }
    // The last stones settling.
    click(1.47, 0.28);
    click(1.56, 0.18);

    // Sliding rumble, following the density of the clicks.
    Svf rumble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double ti = s.seconds(i);
        const double v = rumble.process(rng.noise(), 550.0, 0.8, s.rate).low;
        s.left[i] += 0.22 * v * smoothStep(ti / 0.1) * (rate(ti) / 94.0);
    }
    reverb(s, 0.07, 0.5, 0.5);
    finish(s, 0.003, 0.030);
    return s;
}

// A brass-like voice: harmonic partials whose upper ones open up during the
// attack (the bright "blat" of a horn), with a bell partial set an octave
// above for sparkle. `vibratoFrom` is the note-relative time at which a slow
// vibrato starts to grow.
struct Note {
    double start;   // s
    double length;  // s, to the start of the release
    double freq;    // Hz
    double amp;
    double pan;
    double release = 0.08;
    double vibratoFrom = 1e9;
};

void brass(Sound& s, const Note& n)
{
    const std::size_t start = s.index(n.start);
    const auto end = std::min(s.size(), s.index(n.start + n.length + n.release));
    const int harmonics = std::min(12, static_cast<int>(15000.0 / n.freq));
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / s.rate;
        const double env = smoothStep(t / 0.028) * (1.0 - 0.25 * std::min(1.0, t / 0.8)) *
                           (1.0 - smoothStep((t - n.length) / n.release));
        // Spectral tilt per harmonic: closed at the onset, open after ~50 ms,
        // mellowing slightly while held.
        const double tilt = 0.55 + 0.5 * std::exp(-t / 0.02) + 0.12 * std::min(1.0, t / 0.6);
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            v += std::exp(-tilt * (h - 1)) * std::sin(h * phase) / std::sqrt(h);
        s.add(i, n.amp * env * v, n.pan);
        const double vib = 1.0 + 0.0028 * std::sin(kTwoPi * 5.3 * t) * smoothStep((t - n.vibratoFrom) / 0.25);
        phase += kTwoPi * n.freq * vib / s.rate;
        if (phase > kTwoPi * 1000.0)
            phase -= kTwoPi * 1000.0;
    }
    // Glockenspiel-like sparkle an octave up: bar modes, quickly damped.
    constexpr std::array<double, 3> ratio{1.0, 2.756, 5.404};
    constexpr std::array<double, 3> level{0.22, 0.06, 0.025};
    constexpr std::array<double, 3> tau{0.35, 0.09, 0.03};
    for (std::size_t k = 0; k < ratio.size(); ++k)
        strike(s, n.start, {2.0 * n.freq * ratio[k], n.amp * level[k], tau[k], -n.pan});
}

// The solved puzzle: a quick rising major arpeggio landing on a held,
// widely spread major chord.
Sound sieg()
{
    Sound s(44100, 2, 1.30);
    constexpr double g4 = 392.00, c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.50;
    brass(s, {0.010, 0.13, g4, 0.55, -0.45});
    brass(s, {0.115, 0.13, c5, 0.55, -0.2});
    brass(s, {0.220, 0.13, e5, 0.55, 0.1});
    brass(s, {0.325, 0.13, g5, 0.55, 0.35});
    const double chordAt = 0.445;
    const double hold = 0.62;
    auto cents = [](double f, double c) { return f * std::pow(2.0, c / 1200.0); };
    brass(s, {chordAt, hold, cents(c5, -2.0), 0.42, -0.5, 0.16, 0.15});
    brass(s, {chordAt, hold, cents(e5, 1.5), 0.36, -0.15, 0.16, 0.18});
    brass(s, {chordAt, hold, cents(g5, -1.0), 0.36, 0.2, 0.16, 0.16});
    brass(s, {chordAt, hold, cents(c6, 2.0), 0.34, 0.5, 0.16, 0.2});
    reverb(s, 0.17, 0.76, 0.3);
    finish(s, 0.002, 0.050);
    return s;
}

// A mellow, reed-like voice with weak even harmonics, a late vibrato and a
// small drop of pitch as each note dies away.
void sighNote(Sound& s, const Note& n, double fadeFrom, double fadeTau)
{
    const std::size_t start = s.index(n.start);
    const auto end = std::min(s.size(), s.index(n.start + n.length + n.release));
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / s.rate;
        double env = smoothStep(t / 0.05) * (1.0 - smoothStep((t - n.length) / n.release));
        if (t > fadeFrom)
            env *= std::exp(-(t - fadeFrom) / fadeTau);
        // Darker as it fades.
        const double dark = 0.45 + 0.35 * std::min(1.0, t / 1.2);
        double v = 0.0;
        for (int h = 1; h <= 9; ++h) {
            const double weight = (h % 2 == 1 ? 1.0 : 0.35) / h;
            v += weight * std::exp(-dark * (h - 1)) * std::sin(h * phase);
        }
        s.add(i, n.amp * env * v, n.pan);
        const double vib = 1.0 + 0.0035 * std::sin(kTwoPi * 4.6 * t) * smoothStep((t - n.vibratoFrom) / 0.3);
        const double droop = 1.0 - 0.015 * smoothStep((t - n.length + 0.05) / 0.15);
        phase += kTwoPi * n.freq * vib * droop / s.rate;
        if (phase > kTwoPi * 1000.0)
            phase -= kTwoPi * 1000.0;
    }
}

// The lost round: a slow falling minor line ending on a soft low tonic that
// fades out.
Sound verloren()
{
    Sound s(44100, 2, 3.15);
    constexpr double a2 = 110.00, a3 = 220.00, b4 = 493.88, c5 = 523.25, d5 = 587.33, e5 = 659.26;
    // Legato: each note begins as the one before starts its release.
    sighNote(s, {0.03, 0.40, e5, 0.66, 0.35, 0.09, 0.2}, 1e9, 1.0);
    sighNote(s, {0.45, 0.40, d5, 0.58, 0.2, 0.09, 0.2}, 1e9, 1.0);
    sighNote(s, {0.87, 0.40, c5, 0.52, 0.05, 0.09, 0.2}, 1e9, 1.0);
    sighNote(s, {1.29, 0.52, b4, 0.46, -0.1, 0.14, 0.25}, 1e9, 1.0);
    // The final low note, with a faint sub-octave for body.
    const double finalAt = 1.83;
    const double finalLength = 3.10 - finalAt - 0.4;
    sighNote(s, {finalAt, finalLength, a3, 0.6, 0.0, 0.4, 0.4}, 0.25, 0.55);
    sighNote(s, {finalAt, finalLength, a2, 0.18, 0.0, 0.4, 1e9}, 0.25, 0.55);
    reverb(s, 0.22, 0.82, 0.4);
    finish(s, 0.004, 0.080);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    struct Job {
        const char* name;
        Sound (*make)();
        int bits;
    };
    const Job jobs[] = {
        {"AUFNEHMEN", aufnehmen, 16}, {"ABLEGEN", ablegen, 16}, {"FEHLER", fehler, 16},     {"UNDO", undo, 16},
        {"FLUSH", flush, 8},          {"SIEG", sieg, 16},       {"VERLOREN", verloren, 16},
    };
    for (const Job& job : jobs) {
        const std::string path = dir + "/" + job.name + ".wav";
        if (!writeWave(path, job.make(), job.bits)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
