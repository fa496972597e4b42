/*
 * Synthesises the built-in sounds from noise, oscillators, filters and decaying sines. Recipe
 * functions combine these blocks, and makeRecipes lists each result under a name with its length,
 * loop flag and channel count. synthesizeClip runs one recipe and trims or pads it to the listed
 * length, while addBuiltinClips registers every entry with a library so that it is made on first
 * use. Filters, oscillators and random generators carry state from frame to frame, so frames must
 * be computed once each and in time order. Seeds are fixed per sound, and adding or removing a
 * random draw changes the noise that follows it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRate = float(kSynthRate);

// ---- building blocks ----

// xorshift32: our own, so the noise is the same whatever the standard library.
struct Rng {
    uint32_t s;
    // Zero is replaced because xorshift maps 0 to 0 and would return nothing else.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1. The
    // divisor is 2^24.
    float uni() { return float(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float bi() { return uni() * 2 - 1; }                                // [-1, 1)
    float range(float a, float b) { return a + (b - a) * uni(); }
};

// Second-order filter sections (the usual cookbook forms).
struct Biquad {
    // The defaults pass the input through unchanged. z1 and z2 are the filter's memory, so each
    // signal needs its own Biquad.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    float run(float x) {
        // The order matters: y uses the old z1, and z1 takes the old z2 before that is
        // overwritten.
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    // Divides everything by a0 so that run needs no division per sample. The memory starts at
    // zero, so a new filter needs a moment to settle.
    static Biquad make(float b0, float b1, float b2, float a0, float a1, float a2) {
        Biquad q;
        q.b0 = b0 / a0, q.b1 = b1 / a0, q.b2 = b2 / a0, q.a1 = a1 / a0, q.a2 = a2 / a0;
        return q;
    }
    // Gain is 1 at the centre frequency f; a larger qf makes the band narrower and lets it ring
    // longer.
    static Biquad bandpass(float f, float qf) {
        // Stays below half the sample rate. Beyond that sin(w) turns negative, and so does alpha,
        // which makes the filter unstable.
        f = std::min(f, kRate * 0.45f);
        const float w = kTwoPi * f / kRate, alpha = std::sin(w) / (2 * qf);
        return make(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }
    // The default qf of 0.707 gives a flat pass band with no resonant bump at the corner.
    static Biquad lowpass(float f, float qf = 0.707f) {
        f = std::min(f, kRate * 0.45f);
        const float w = kTwoPi * f / kRate, alpha = std::sin(w) / (2 * qf), c = std::cos(w);
        return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad highpass(float f, float qf = 0.707f) {
        f = std::min(f, kRate * 0.45f);
        const float w = kTwoPi * f / kRate, alpha = std::sin(w) / (2 * qf), c = std::cos(w);
        return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
};

struct OnePole {
    float a, y = 0;
    // The share of the remaining gap to the input that is closed each sample; it lies between 0
    // and 1 for a positive fc.
    explicit OnePole(float fc) : a(1 - std::exp(-kTwoPi * fc / kRate)) {}
    float run(float x) { return y += a * (x - y); }
};

// A sine with a changing frequency (phase accumulated).
struct Osc {
    // Counted in cycles, not radians, and kept in [0, 1). sine and saw both advance it, so one Osc
    // should serve one waveform.
    float phase = 0;
    float sine(float hz) {
        phase += hz / kRate;
        // Dropping whole cycles keeps the phase small, so float precision does not fade during
        // long clips.
        phase -= std::floor(phase);
        return std::sin(kTwoPi * phase);
    }
    float saw(float hz) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        return 2 * phase - 1;
    }
};

// A sine that dies away exponentially, made by turning a phasor a little each sample (no sin or
// exp per sample: the bells and clangs have many of them).
struct Ring {
    // Doubles, because each sample is computed from the last and rounding errors add up over a
    // long loop.
    double re, im, cr, ci;  // the phasor and its per-sample turn-and-shrink
    // tau <= 0: it does not die away (a steady tone).
    Ring(float hz, float amp, float tau) : re(amp), im(0) {
        // r is the shrink per sample: after tau seconds the factors multiply to 1/e, about 0.37 of
        // the starting level.
        const double w = double(kTwoPi) * hz / kRate, r = tau > 0 ? std::exp(-1.0 / (double(tau) * kRate)) : 1.0;
        cr = r * std::cos(w);
        ci = r * std::sin(w);
    }
    float next() {
        // Held in a temporary because the next line still needs the old re.
        const double nr = re * cr - im * ci;
        im = re * ci + im * cr;
        re = nr;
        // The imaginary part is the sine, so with im starting at 0 a ring begins near zero and
        // does not click.
        return float(im);
    }
};
// Attack then exponential decay.
float hit(float t, float attack, float tau) {
    // Silence before time zero lets callers delay a hit by shifting t: hit(t - 0.045f, ...) starts
    // 45 ms in.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // The fall starts from 1, where the attack ended; tau seconds later it is at about 0.37.
    return std::exp(-(t - attack) / tau);
}
// A smooth 0..1..0 window over [start, start + length].
float window(float t, float start, float length) {
    const float x = (t - start) / length;
    // Exactly zero outside the span. A window starting at 0.1 with length 1.4 peaks at 0.8 and is
    // silent again from 1.5.
    if (x <= 0 || x >= 1) return 0;
    return 0.5f - 0.5f * std::cos(kTwoPi * x);
}

using Buf = std::vector<float>;

// Rounds to the nearest frame and counts frames, not samples, so stereo buffers need twice as many
// values. Seconds must not be negative.
size_t framesFor(float seconds) { return size_t(std::lround(seconds * kRate)); }

void normalize(Buf& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent buffer is left as it is; scaling it would divide by zero.
    if (m < 1e-9f) return;
    // One factor for the whole buffer, so an interleaved stereo clip keeps its balance. Quiet
    // buffers are raised as well as loud ones lowered.
    const float g = peak / m;
    for (float& v : b) v *= g;
}

// Short fades so a one-shot starts and ends without a click.
void edgeFades(Buf& b, int channels = 1) {
    // Each fade lasts 4 ms but at most a quarter of the clip, so the two never overlap. With fewer
    // than four frames n is 0 and nothing is faded.
    const size_t n = std::min<size_t>(size_t(0.004f * kRate), b.size() / size_t(channels) / 4);
    const size_t frames = b.size() / size_t(channels);
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 the gain is 0, so the very first and very last frames become exactly zero.
        const float g = float(i) / float(n);
        for (int c = 0; c < channels; ++c) {
            b[i * size_t(channels) + size_t(c)] *= g;
            b[(frames - 1 - i) * size_t(channels) + size_t(c)] *= g;
        }
    }
}

// Makes `body` (the loop plus `tail` extra frames rendered past its end) loop seamlessly: the
// tail is cross-faded into the loop's start, then dropped.
void foldLoop(Buf& b, size_t loopFrames) {
    // The buffer must hold at least loopFrames values, otherwise this unsigned subtraction wraps
    // round.
    const size_t tail = b.size() - loopFrames;
    for (size_t i = 0; i < tail; ++i) {
        const float g = float(i) / float(tail);
        // Frame 0 becomes b[loopFrames], the value that naturally follows the last kept frame, so
        // the jump back is continuous. By the end of the tail the original start has taken over
        // completely.
        b[i] = b[i] * g + b[loopFrames + i] * (1 - g);
    }
    b.resize(loopFrames);
}

// Renders `seconds` of a loop through `f(t)`, with a cross-faded seam.
Buf renderLoop(float seconds, float seam, const std::function<float(float)>& f) {
    const size_t n = framesFor(seconds), extra = framesFor(seam);
    Buf b(n + extra);
    // The extra frames continue the same calls to f, so its filters and oscillators run on past
    // the loop's end without a break. That continuity is what foldLoop relies on.
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(float(i) / kRate);
    foldLoop(b, n);
    return b;
}

// For sounds that need no seam treatment. Calls f once per frame in time order; the recipes'
// lambdas advance their filters and oscillators on each call and depend on that.
Buf render(float seconds, const std::function<float(float)>& f) {
    Buf b(framesFor(seconds));
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(float(i) / kRate);
    return b;
}

// Adds `src` into `dst` at `at` seconds, scaled.
void mixAt(Buf& dst, const Buf& src, float at, float gain) {
    const size_t start = framesFor(at);
    // Whatever would run past the end of dst is cut off, and dst never grows. A start beyond the
    // end adds nothing.
    for (size_t i = 0; i < src.size() && start + i < dst.size(); ++i) dst[start + i] += src[i] * gain;
}

// The summed envelopes of short grains (attack, then exponential fall), one value per frame.
Buf grainEnvelope(size_t frames, const std::vector<std::pair<float, float>>& grains, float attack, float tau) {
    Buf env(frames, 0.0f);
    // At least one frame of rise avoids dividing by zero below. The fall is followed for 10 tau,
    // where e^-10 leaves about 0.00005 of the grain.
    const size_t rise = std::max<size_t>(1, framesFor(attack)), fall = framesFor(tau * 10);
    // The fall per frame as one factor, so the inner loop multiplies instead of calling exp.
    const float k = std::exp(-1.0f / (tau * kRate));
    for (auto [at, amp] : grains) {
        const size_t start = framesFor(at);
        // Grains add up where they overlap, so the envelope can exceed 1; the recipes normalize
        // afterwards.
        for (size_t i = 0; i < rise && start + i < frames; ++i) env[start + i] += amp * float(i) / float(rise);
        float a = amp;
        for (size_t i = 0; i < fall && start + rise + i < frames; ++i, a *= k) env[start + rise + i] += a;
    }
    return env;
}

// ---- recipes ----

enum class Surface { Grass, Wood, Stone, Gravel, Metal };

Buf footstep(Surface s, uint32_t seed, float seconds) {
    Rng rng(seed);
    // Drawn from the seed, so variants of one surface differ in the pitch of the thump as well as
    // in their noise.
    const float thumpHz = rng.range(70, 110);
    Osc thump;
    Buf b(framesFor(seconds));
    switch (s) {
        case Surface::Grass: {
            // Many small crackles of bent stalks over a soft heel.
            Biquad hp = Biquad::highpass(2500), bp = Biquad::bandpass(4200, 0.8f);
            std::vector<std::pair<float, float>> grains;
            for (int i = 0; i < 28; ++i) grains.emplace_back(rng.range(0, 0.16f), rng.range(0.3f, 1.0f));
            // The grains begin within the first 0.16 s of the step and each dies with a 12 ms time
            // constant, so they are over well before a 0.3 s clip ends.
            const Buf env = grainEnvelope(b.size(), grains, 0.002f, 0.012f);
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = float(i) / kRate;
                const float n = bp.run(hp.run(rng.bi()));
                b[i] = n * (0.25f * hit(t, 0.01f, 0.07f) + 0.5f * env[i]) + 0.3f * thump.sine(thumpHz * 0.8f) * hit(t, 0.004f, 0.03f);
            }
            break;
        }
        case Surface::Wood: {
            Biquad m1 = Biquad::bandpass(rng.range(320, 380), 9), m2 = Biquad::bandpass(rng.range(700, 780), 7);
            Biquad lp = Biquad::lowpass(2500);
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = float(i) / kRate;
                // Two noise bursts 45 ms apart, the second weaker. They only excite the two
                // resonances below, which give the knock its wooden pitch.
                const float exc = rng.bi() * hit(t, 0.001f, 0.01f) + 0.6f * rng.bi() * hit(t - 0.045f, 0.001f, 0.008f);
                const float body = 2.5f * m1.run(exc) + 1.8f * m2.run(exc);
                // The thump sinks by 30 Hz per second, which is 9 Hz over a 0.3 s step.
                b[i] = lp.run(body) + 0.7f * thump.sine(thumpHz - 30 * t) * hit(t, 0.002f, 0.04f);
            }
            break;
        }
        case Surface::Stone: {
            Biquad bp = Biquad::bandpass(rng.range(1800, 2600), 1.2f), lp = Biquad::lowpass(5000);
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = float(i) / kRate;
                // The same scrape noise is opened twice, at once and again 50 ms later at 0.4 of
                // the level.
                const float scrape = bp.run(rng.bi()) * (hit(t, 0.001f, 0.02f) + 0.4f * hit(t - 0.05f, 0.003f, 0.03f));
                b[i] = lp.run(1.4f * scrape) + 0.6f * thump.sine(thumpHz) * hit(t, 0.001f, 0.025f);
            }
            break;
        }
        case Surface::Gravel: {
            std::vector<std::pair<float, float>> grains;
            for (int i = 0; i < 40; ++i) grains.emplace_back(rng.range(0, 0.2f), rng.range(0.2f, 1.0f));
            Biquad bp = Biquad::bandpass(rng.range(1500, 2200), 1.5f);
            // Falls twice as fast as the grass grains (6 ms against 12 ms), which makes the crunch
            // sharper.
            const Buf env = grainEnvelope(b.size(), grains, 0.0015f, 0.006f);
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = float(i) / kRate;
                b[i] = bp.run(rng.bi()) * env[i] + 0.4f * thump.sine(thumpHz) * hit(t, 0.003f, 0.03f);
            }
            break;
        }
        case Surface::Metal: {
            const float base = rng.range(380, 460);
            // The ratios are not whole numbers, so the partials do not fuse into one musical note
            // and sound like metal.
            const float ratios[] = {1.0f, 2.71f, 4.45f, 6.3f};
            std::vector<Ring> partial;
            // Higher partials are weaker and shorter: the first has level 1 and tau 0.12 s, the
            // fourth 0.25 and 0.03 s.
            for (int k = 0; k < 4; ++k) partial.emplace_back(base * ratios[k], 1.0f / float(k + 1), 0.12f / float(k + 1));
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = float(i) / kRate;
                float ring = 0;
                for (auto& p : partial) ring += p.next();
                // The tau of 1 s barely shapes the ring, whose partials fade far sooner by
                // themselves; here hit mainly supplies the 1 ms attack.
                b[i] = 0.5f * ring * hit(t, 0.001f, 1.0f) + 0.3f * rng.bi() * hit(t, 0.001f, 0.006f) +
                       0.6f * thump.sine(thumpHz) * hit(t, 0.002f, 0.03f);
            }
            break;
        }
    }
    // Normalized before the fades, which can only lower values, so the peak stays within 0.8.
    normalize(b, 0.8f);
    edgeFades(b);
    return b;
}

// A voice-like cry: a buzzing source through vowel formants, pitch gliding, with breath.
Buf cry(uint32_t seed, float seconds, float f0Start, float f0Peak, float f0End, float roughness, std::array<float, 3> formants) {
    Rng rng(seed);
    Osc src, vib;
    Biquad f1 = Biquad::bandpass(formants[0], 5), f2 = Biquad::bandpass(formants[1], 6), f3 = Biquad::bandpass(formants[2], 8);
    Biquad breath = Biquad::bandpass(formants[1] * 1.3f, 1.5f);
    Buf b(framesFor(seconds));
    // The pitch peaks 30% of the way through. For a 2 s cry from 380 to 760 to 300 Hz, it reaches
    // 760 at 0.6 s and then falls until the end.
    const float peakAt = seconds * 0.3f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        float f0 = t < peakAt ? f0Start + (f0Peak - f0Start) * (t / peakAt) : f0Peak + (f0End - f0Peak) * ((t - peakAt) / (seconds - peakAt));
        // Adds a 3% vibrato at 6.5 Hz and a random jitter on every sample. A roughness of 3 lets
        // the jitter reach 12%, which turns the tone hoarse.
        f0 *= 1 + 0.03f * vib.sine(6.5f) + roughness * 0.04f * rng.bi();
        const float s = src.saw(f0);
        const float v = 1.2f * f1.run(s) + 0.9f * f2.run(s) + 0.5f * f3.run(s) + 0.25f * breath.run(rng.bi());
        // Rises over 50 ms and falls to zero over the last 350 ms.
        const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (seconds - t) / 0.35f);
        // The envelope sits inside tanh, so the loud middle is driven into distortion while the
        // quiet ends stay softer. The result stays within -1..1 whatever the filters add up to.
        b[i] = std::tanh(3 * v * env);
    }
    normalize(b, 0.9f);
    edgeFades(b);
    return b;
}

// Stick-slip friction: an impulse train at a changing rate exciting resonances.
Buf friction(uint32_t seed, float seconds, std::function<float(float)> rate, std::array<float, 2> modes, float q) {
    Rng rng(seed);
    Biquad m1 = Biquad::bandpass(modes[0], q), m2 = Biquad::bandpass(modes[1], q);
    Buf b(framesFor(seconds));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // Phase counts impulses, so rate is in impulses per second, varied by up to 15% on each
        // sample. At most one impulse fires per frame, so the rate must stay below the sample
        // rate.
        phase += rate(t) * (1 + 0.15f * rng.bi()) / kRate;
        float exc = 0;
        if (phase >= 1) {
            // Keeps the remainder instead of resetting to 0, so the average rate stays true even
            // when an impulse falls between frames.
            phase -= 1;
            exc = rng.range(0.6f, 1.0f);
        }
        // A faint hiss keeps the resonances sounding a little between impulses.
        exc += 0.02f * rng.bi();
        const float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (seconds - t) / 0.15f);
        b[i] = (3 * m1.run(exc) + 2 * m2.run(exc)) * env;
    }
    normalize(b, 0.8f);
    edgeFades(b);
    return b;
}

// One strike of the clock's gong: inharmonic partials that die away at different rates.
Buf bellStrike(float base, float seconds) {
    // The three arrays run in parallel, one entry per partial, and the loop below expects eight.
    // With a base of 196 Hz the first partial is at 98 Hz and rings longest.
    const float ratios[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.5f, 2.98f, 4.2f};
    const float amps[] = {0.5f, 1.0f, 0.6f, 0.45f, 0.5f, 0.25f, 0.2f, 0.12f};
    const float taus[] = {2.5f, 1.8f, 1.2f, 1.0f, 0.8f, 0.5f, 0.4f, 0.25f};
    std::vector<Ring> partials;
    for (int k = 0; k < 8; ++k) partials.emplace_back(base * ratios[k], amps[k], taus[k]);
    Buf b(framesFor(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        float v = 0;
        for (auto& p : partials) v += p.next();
        // A 2 ms ramp softens the start. The level is left as it falls out, so the caller has to
        // normalize.
        b[i] = v * std::min(1.0f, t / 0.002f);
    }
    return b;
}

Buf chimes(int strikes) {
    constexpr float kGap = 1.6f, kRing = 3.5f;
    // Made on the first call and then shared by every chime, since all strikes are identical.
    static const Buf strike = [] {
        Buf s = bellStrike(196.0f, kRing);
        normalize(s, 1.0f);
        return s;
    }();
    // Three strikes take 1.6 × 2 + 3.5 = 6.7 s. The catalogue repeats this sum for the clip's
    // length, so the two must change together.
    Buf b(framesFor(kGap * float(strikes - 1) + kRing));
    for (int i = 0; i < strikes; ++i) mixAt(b, strike, kGap * float(i), 1.0f);
    // A strike still rings when the next one begins, so the sum can exceed 1 and needs scaling
    // again.
    normalize(b, 0.85f);
    edgeFades(b);
    return b;
}

// A noise that breathes: band-passed, shaped by an envelope.
Buf breathing(uint32_t seed, float seconds, std::vector<std::array<float, 4>> phases /* start, length, centre Hz, gain */) {
    Rng rng(seed);
    Buf b(framesFor(seconds));
    // Every phase gets fresh filters and runs through the whole buffer, but all draw from one
    // generator, so the phases do not repeat each other's noise. Changing one phase's centre or
    // gain leaves the noise of the others alone.
    for (const auto& ph : phases) {
        Biquad bp = Biquad::bandpass(ph[2], 1.2f), lp = Biquad::lowpass(ph[2] * 2.5f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / kRate;
            const float w = window(t, ph[0], ph[1]);
            const float n = lp.run(bp.run(rng.bi()));
            b[i] += n * w * ph[3];
        }
    }
    // No edge fades: each phase's window already starts and ends at zero.
    normalize(b, 0.6f);
    return b;
}

Buf heartbeat(float seconds) {
    Osc lub, dub;
    Buf b = render(seconds, [&](float t) {
        const float a = lub.sine(55 - 15 * t) * hit(t, 0.008f, 0.06f);
        // The second beat follows after 30% of the clip, at 0.3 s for a 1 s beat and 0.15 s for a
        // 0.5 s one, so the clip's length sets the pace.
        const float d = dub.sine(48 - 10 * t) * hit(t - seconds * 0.3f, 0.008f, 0.05f) * 0.7f;
        return std::tanh(2 * (a + d));
    });
    normalize(b, 0.9f);
    return b;
}

Buf tone(float seconds, std::vector<std::array<float, 3>> notes /* start, Hz, tau */, float peak) {
    Buf b(framesFor(seconds));
    for (const auto& n : notes) {
        Osc o, o2;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = float(i) / kRate - n[0];
            // The oscillators are not advanced before the note begins, so each note starts from
            // phase 0.
            if (t < 0) continue;
            // The overtone is slightly off twice the frequency, which gives a slow shimmer instead
            // of a plain octave.
            b[i] += (o.sine(n[1]) + 0.3f * o2.sine(n[1] * 2.01f)) * hit(t, 0.004f, n[2]);
        }
    }
    normalize(b, peak);
    edgeFades(b);
    return b;
}

Buf growl(uint32_t seed, float seconds) {
    Rng rng(seed);
    Osc src, am;
    Biquad f1 = Biquad::bandpass(420, 4), f2 = Biquad::bandpass(820, 5), lp = Biquad::lowpass(1800);
    const float f0 = rng.range(65, 90);
    Buf b = render(seconds, [&](float t) {
        const float f = f0 * (1 + 0.08f * std::sin(kTwoPi * 0.7f * t) + 0.05f * rng.bi());
        // The 23 Hz modulation swings the level between 0.2 and 1, fast enough to be heard as a
        // rattle in the throat.
        const float s = src.saw(f) * (0.6f + 0.4f * am.sine(23));
        const float v = 1.5f * f1.run(s) + f2.run(s) + 0.15f * rng.bi();
        const float env = std::min(1.0f, t / 0.15f) * std::min(1.0f, (seconds - t) / 0.3f);
        // The low-pass follows tanh to dull the harmonics that the distortion adds; the envelope
        // comes last, so fading does not change the tone colour.
        return lp.run(std::tanh(4 * v)) * env;
    });
    normalize(b, 0.9f);
    edgeFades(b);
    return b;
}

Buf thud(uint32_t seed, float seconds, float hz, float tau, float noise) {
    Rng rng(seed);
    Osc o;
    OnePole lp(900);
    Buf b = render(seconds, [&](float t) {
        // The pitch drops to 60% within tau and stays there: 70 Hz with a tau of 0.12 s ends at 42
        // Hz. The noise fades twice as fast as the tone, leaving it only at the impact.
        return o.sine(hz * (1 - 0.4f * std::min(1.0f, t / tau))) * hit(t, 0.002f, tau) + noise * lp.run(rng.bi()) * hit(t, 0.001f, tau * 0.5f);
    });
    normalize(b, 0.9f);
    edgeFades(b);
    return b;
}

Buf metalClang(uint32_t seed, float seconds, float base, int bounces) {
    Rng rng(seed);
    const float ratios[] = {1.0f, 2.32f, 3.87f, 5.41f, 7.1f};
    Buf b(framesFor(seconds));
    float at = 0, amp = 1;
    for (int k = 0; k < bounces; ++k) {
        // Each bounce strikes a new set of partials, which ring over those of the earlier bounces.
        std::vector<Ring> partials;
        for (int p = 0; p < 5; ++p) partials.emplace_back(base * ratios[p], 1.0f / float(p + 1), 0.18f / float(p + 1));
        const float clickFall = std::exp(-1.0f / (0.004f * kRate));
        float click = 0.5f;
        // Runs to the end of the clip. A bounce that would start beyond it adds nothing.
        for (size_t i = framesFor(at); i < b.size(); ++i) {
            float v = 0;
            for (auto& p : partials) v += p.next();
            b[i] += amp * (v + click * rng.bi());
            click *= clickFall;
        }
        // The gap shrinks with the level: 0.12 to 0.2 s after the first strike, 0.06 to 0.1 s
        // after the second, as a falling object settles.
        at += rng.range(0.12f, 0.2f) * amp;
        amp *= 0.5f;
    }
    normalize(b, 0.85f);
    edgeFades(b);
    return b;
}

// ---- the night's beds and calls ----

// Interleaves two channels.
Buf stereo(const Buf& l, const Buf& r) {
    // The length comes from the left channel, so the right one must be at least as long.
    Buf b(l.size() * 2);
    for (size_t i = 0; i < l.size(); ++i) b[2 * i] = l[i], b[2 * i + 1] = r[i];
    return b;
}

// Adds `src` into the loop `dst` at `at` seconds, wrapping what runs past the end to the start,
// so a sound that straddles the seam carries on across it.
void mixWrapped(Buf& dst, const Buf& src, float at, float gain) {
    const size_t start = framesFor(at);
    // The modulo also copes with a start beyond the end. The loop must not be empty.
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

// Wind: noise through a band that wanders, swelling in gusts. Every period divides the loop.
Buf windLoop(uint32_t seed, float seconds, float centre, float gustDepth) {
    Rng rng(seed);
    Biquad bp = Biquad::bandpass(centre, 1.5f), lp = Biquad::lowpass(160);
    // Starting at 0 makes the first frame compute the band for its own centre.
    float lastCentre = 0;
    return renderLoop(seconds, 1.0f, [&](float t) {
        // The product of the sines lies within -1..1, so gust stays within 0..1. Both have whole
        // periods in the loop, so the tail past the end has the same gusts as the start.
        const float gust = 0.5f + 0.5f * std::sin(kTwoPi * t / seconds) * std::sin(kTwoPi * 3 * t / seconds + 0.7f);
        const float c = centre * (0.8f + 0.5f * gust);
        // Recomputing the filter costs a sine and a cosine, so it waits until the centre has moved
        // by more than 8 Hz.
        if (std::abs(c - lastCentre) > 8) {
            const Biquad fresh = Biquad::bandpass(c, 1.5f);
            // Copies only the coefficients. Assigning the whole filter would also clear z1 and z2
            // and cause a click at each change.
            bp.b0 = fresh.b0, bp.b1 = fresh.b1, bp.b2 = fresh.b2, bp.a1 = fresh.a1, bp.a2 = fresh.a2;
            lastCentre = c;
        }
        const float n = rng.bi();
        // With a gustDepth of 0.7 the band moves between 0.3 and full level. The low rumble is
        // added outside that, so the wind never falls quite silent.
        return bp.run(n) * (1 - gustDepth + gustDepth * gust) + 1.5f * lp.run(n);
    });
}

// Crickets: each one a high carrier pulsed in short trains of chirps, at its own pitch and pace,
// some near, some far (quieter and duller).
Buf cricketsLoop(uint32_t seed, float seconds) {
    Rng rng(seed);
    Buf b(framesFor(seconds));
    for (int k = 0; k < 7; ++k) {
        const float hz = rng.range(3900, 5200), gain = rng.range(0.15f, 1.0f);
        const int trains = int(seconds / rng.range(0.55f, 1.1f));
        // Stretches the drawn pace so that a whole number of trains fills the loop. For 6 s and a
        // draw of 0.8 s there are 7 trains, 0.857 s apart, and the spacing holds across the seam.
        const float period = seconds / float(trains), offset = rng.range(0, period);
        // Two to four pulses: uni stays below 1, so the cast gives 0, 1 or 2.
        const int pulses = 2 + int(rng.uni() * 3);
        Osc o;
        Buf chirp = render(0.03f * float(pulses), [&](float t) {
            const float inPulse = std::fmod(t, 0.03f);
            // Each 30 ms slot sounds from 2 to 22 ms and is silent for the rest, which separates
            // the pulses.
            return o.sine(hz) * window(inPulse, 0.002f, 0.02f);
        });
        // About 15% of the trains are left out at random so the rhythm is not mechanical. Late
        // ones wrap to the loop's start.
        for (int n = 0; n < trains; ++n)
            if (rng.uni() < 0.85f) mixWrapped(b, chirp, offset + period * float(n), gain * rng.range(0.7f, 1.0f));
    }
    normalize(b, 0.5f);
    return b;
}

// A distant dog: a few short barks (a buzz through a dog's formants), dulled by the distance and
// trailed by an echo off the fields.
Buf farDog(uint32_t seed, float seconds, int barks) {
    Rng rng(seed);
    Buf b(framesFor(seconds));
    float at = 0.05f;
    for (int k = 0; k < barks; ++k) {
        const float len = rng.range(0.14f, 0.22f), f0 = rng.range(380, 520);
        Osc src;
        Biquad f1 = Biquad::bandpass(rng.range(700, 900), 4), f2 = Biquad::bandpass(rng.range(1500, 1900), 5);
        Buf bark = render(len, [&](float t) {
            // The pitch arches up by 25% at the middle of the bark and back, with a little jitter
            // for hoarseness.
            const float f = f0 * (1 + 0.25f * std::sin(std::numbers::pi_v<float> * t / len)) * (1 + 0.04f * rng.bi());
            const float s = src.saw(f) + 0.3f * rng.bi();
            return std::tanh(2 * (f1.run(s) + 0.6f * f2.run(s))) * window(t, 0, len);
        });
        mixAt(b, bark, at, 1.0f);
        at += len + rng.range(0.12f, 0.35f);
    }
    Biquad lp = Biquad::lowpass(1400);
    for (float& v : b) v = lp.run(v);
    // The echoes are taken from a copy: mixing the buffer into itself would feed already echoed
    // samples back in.
    const Buf dry = b;
    mixAt(b, dry, 0.23f, 0.35f);
    mixAt(b, dry, 0.47f, 0.15f);
    normalize(b, 0.8f);
    edgeFades(b);
    return b;
}

// An owl far off: two soft hoots with a little waver.
Buf owl(float seconds) {
    Buf b(framesFor(seconds));
    // The hoots sound from 0.05 to 0.5 s and from 0.75 to 1.65 s.
    const float starts[] = {0.05f, 0.75f};
    const float lens[] = {0.45f, 0.9f};
    for (int k = 0; k < 2; ++k) {
        Osc o, v;
        Buf hoot = render(lens[k], [&](float t) {
            // The pitch droops by 6% over the hoot, with a 1% waver seven times a second.
            const float f = 390 * (1 - 0.06f * t / lens[k]) * (1 + 0.01f * v.sine(7));
            return o.sine(f) * window(t, 0, lens[k]);
        });
        mixAt(b, hoot, starts[k], 1.0f);
    }
    normalize(b, 0.7f);
    edgeFades(b);
    return b;
}

// A drop of water into a puddle: a quick rising plop and its echo in the vault.
Buf drip(uint32_t seed, float seconds) {
    Rng rng(seed);
    const float base = rng.range(900, 1400);
    Osc o;
    // The pitch climbs to 3.5 times its start in 80 ms, so 1000 Hz ends at 3500; most of the sound
    // has faded by then.
    Buf b = render(0.08f, [&](float t) { return o.sine(base * (1 + 2.5f * t / 0.08f)) * hit(t, 0.001f, 0.018f); });
    // Lengthened with silence before the echoes are mixed, because mixAt cuts at the end of its
    // target.
    b.resize(framesFor(seconds), 0.0f);
    const Buf dry = b;
    // The echoes come roughly every 90 ms with gains 0.45, 0.225, 0.15 and so on. The random shift
    // keeps them from sounding evenly spaced.
    for (int k = 1; k <= 5; ++k) mixAt(b, dry, 0.09f * float(k) + rng.range(0, 0.02f), 0.45f / float(k));
    normalize(b, 0.7f);
    edgeFades(b);
    return b;
}

// The music box of the main menu: a slow waltz of plucked tines in A minor over a soft pad,
// four bars of three beats (1.25 s a beat); the last note rings across the seam.
Buf musicBox(float seconds) {
    const float beat = seconds / 12;
    Buf l(framesFor(seconds)), r(framesFor(seconds));
    auto note = [](float hz, float len, float amp) {
        // Three partials whose higher members fade sooner: the top one gives the pluck, the lowest
        // the long ring.
        std::vector<Ring> p{Ring(hz, amp, 1.6f), Ring(hz * 2.0f, amp * 0.35f, 0.7f), Ring(hz * 5.4f, amp * 0.12f, 0.12f)};
        return render(len, [&](float t) {
            float v = 0;
            for (auto& q : p) v += q.next();
            return v * std::min(1.0f, t / 0.003f);
        });
    };
    // Twelve semitones double the frequency, so -12 gives 220 Hz.
    auto hz = [](int semis) { return 440.0f * std::pow(2.0f, float(semis) / 12.0f); };  // from A4
    // A minor, F major, C major, E major: a low note on the first beat, the chord above.
    const int roots[4] = {-12, -16, -9, -17};
    // Six notes per bar, in semitones from A4, played an octave higher than written because of the
    // 12 added below.
    const std::array<std::array<int, 6>, 4> tunes = {{{0, 3, 7, 12, 7, 3}, {-4, 0, 3, 8, 3, 0}, {3, 7, 10, 15, 10, 7}, {-1, 2, 7, 11, 8, 7}}};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = beat * 3 * float(bar);
        const Buf low = note(hz(roots[bar]), 3.5f, 0.8f);
        mixWrapped(l, low, t0, 1.0f);
        mixWrapped(r, low, t0, 0.8f);
        for (int k = 0; k < 6; ++k) {
            const Buf n = note(hz(tunes[size_t(bar)][size_t(k)] + 12), 2.2f, 0.5f);
            // Stays between 0.15 and 0.85. At 0.5 both sides get a gain of 0.7; a higher value
            // moves the note to the right.
            const float pan = 0.5f + 0.35f * std::sin(float(k) * 1.3f);
            // Notes come every half beat, 0.625 s in a 15 s loop. The last begins at 14.375 s and
            // rings for 2.2 s, which is why it has to wrap.
            mixWrapped(l, n, t0 + beat * 0.5f * float(k), 1 - pan * 0.6f);
            mixWrapped(r, n, t0 + beat * 0.5f * float(k), 0.4f + pan * 0.6f);
        }
    }
    // The pad: two slow detuned sines on A and E that breathe with the bars.
    Ring a(110, 1, 0), a2(110.4f, 1, 0), e(164.8f, 0.6f, 0);
    // The pad has no cross-fade. At 15 s its tones of 110, 110.4 and 164.8 Hz complete 1650, 1656
    // and 2472 whole cycles, so they meet at the seam; another length needs other frequencies.
    for (size_t i = 0; i < l.size(); ++i) {
        const float t = float(i) / kRate;
        // Zero at the start of each bar, so the pad is also at its quietest at the seam.
        const float swell = 0.5f - 0.5f * std::cos(kTwoPi * t / (beat * 3));
        const float v = (a.next() + a2.next() + e.next()) * (0.04f + 0.05f * swell);
        l[i] += v;
        r[i] += v;
    }
    Buf b = stereo(l, r);
    normalize(b, 0.7f);
    return b;
}

// ---- the catalogue ----

struct Recipe {
    BuiltinClipInfo info;
    // Must match what make returns, because synthesizeClip sizes the samples as frames × channels.
    int channels;
    // Receives the catalogue's length and returns the samples, interleaved when there are two
    // channels.
    std::function<Buf(float seconds)> make;
};

std::vector<Recipe> makeRecipes() {
    std::vector<Recipe> r;
    auto add = [&](std::string name, float seconds, bool loop, std::function<Buf(float)> make, int channels = 1) {
        r.push_back({{std::move(name), seconds, loop}, channels, std::move(make)});
    };

    const std::pair<const char*, Surface> surfaces[] = {
        {"grass", Surface::Grass}, {"wood", Surface::Wood}, {"stone", Surface::Stone}, {"gravel", Surface::Gravel}, {"metal", Surface::Metal}};
    // Counts up through surfaces and variants, so grass gets 1000 to 1003 and wood 1004 to 1007.
    // Inserting a surface before others changes the sound of those that follow.
    uint32_t seed = 1000;
    for (auto [name, s] : surfaces)
        for (int v = 1; v <= 4; ++v) {
            // Copied for the lambda, which runs long after this loop has ended.
            const uint32_t sd = seed++;
            const Surface surf = s;
            add(std::string("step_") + name + "_" + std::to_string(v), 0.3f, false, [surf, sd](float sec) { return footstep(surf, sd, sec); });
        }

    add("hum", 2.0f, true, [](float sec) {
        Rng rng(7);
        OnePole lp(2000);
        // In 2 s these steady tones complete 100, 200, 300 and 400 whole cycles, so the loop needs
        // no cross-fade.
        Ring h1(50, 1, 0), h2(100, 0.5f, 0), h3(150, 0.35f, 0), h4(200, 0.2f, 0);
        Buf b = render(sec, [&](float) { return h1.next() + h2.next() + h3.next() + h4.next() + 0.04f * lp.run(rng.bi()); });
        normalize(b, 0.5f);
        return b;
    });
    add("lamp_buzz", 1.0f, true, [](float sec) {
        Osc saw;
        Biquad lp = Biquad::lowpass(1400);
        Buf b = renderLoop(sec, 0.25f, [&](float t) {
            // Stays between 0.5 and 1. Rates of 3 and 7 Hz repeat every second, which matches the
            // loop.
            const float flicker = 0.75f + 0.25f * std::sin(kTwoPi * 3 * t) * std::sin(kTwoPi * 7 * t);
            return lp.run(saw.saw(100)) * flicker;
        });
        normalize(b, 0.4f);
        return b;
    });

    // The numbers after the length are the start, peak and end pitch, the roughness and the three
    // formants.
    add("scream_1", 1.6f, false, [](float sec) { return cry(11, sec, 520, 980, 640, 1.0f, {850, 1250, 2700}); });
    add("scream_2", 1.3f, false, [](float sec) { return cry(12, sec, 700, 1250, 900, 1.5f, {750, 1100, 2500}); });
    add("scream_3", 2.0f, false, [](float sec) { return cry(13, sec, 380, 760, 300, 2.0f, {650, 1050, 2400}); });
    add("monster_scream", 1.8f, false, [](float sec) { return cry(14, sec, 160, 340, 120, 3.0f, {500, 900, 2100}); });

    // The impulse rate climbs from 25 to 85 a second, slow enough to be heard partly as separate
    // clicks.
    add("creak_1", 1.5f, false, [](float sec) { return friction(21, sec, [](float t) { return 25 + 40 * t; }, {620, 1380}, 10); });
    add("creak_2", 1.5f, false, [](float sec) { return friction(22, sec, [](float t) { return 70 - 35 * t; }, {540, 1210}, 12); });
    // At 320 to 776 impulses a second the clicks merge into a pitch, so the same model squeaks
    // instead of creaking.
    add("door_squeak_open", 1.2f, false, [](float sec) { return friction(23, sec, [](float t) { return 320 + 380 * t; }, {1250, 2550}, 14); });
    add("door_squeak_close", 1.0f, false, [](float sec) { return friction(24, sec, [](float t) { return 650 - 330 * t; }, {1150, 2350}, 14); });
    add("valve_turn", 1.2f, false, [](float sec) { return friction(25, sec, [](float t) { return 180 + 60 * std::sin(kTwoPi * 1.5f * t); }, {1800, 3100}, 18); });

    add("door_close", 0.6f, false, [](float sec) {
        Buf b = thud(31, sec, 70, 0.12f, 0.6f);
        mixAt(b, metalClang(32, 0.15f, 2100, 1), 0.03f, 0.25f);
        // The added clang can lift the sum above the thud's own peak, so the level is set again.
        normalize(b, 0.9f);
        return b;
    });
    add("drawer_open", 0.8f, false, [](float sec) {
        Rng rng(33);
        Biquad bp = Biquad::bandpass(850, 1.4f);
        Buf b = render(sec, [&](float t) {
            const float rough = 0.6f + 0.4f * std::abs(std::sin(kTwoPi * 37 * t + 3 * rng.uni()));
            return bp.run(rng.bi()) * rough * window(t, 0, 0.7f);
        });
        // The bump comes as the slide's window closes at 0.7 s. It would last until 0.83 s, so
        // mixAt cuts it at the clip's end and edgeFades smooths the cut.
        mixAt(b, thud(34, 0.15f, 110, 0.03f, 0.4f), 0.68f, 0.5f);
        normalize(b, 0.8f);
        edgeFades(b);
        return b;
    });
    add("lock_open", 0.5f, false, [](float sec) {
        Buf b(framesFor(sec));
        mixAt(b, metalClang(41, 0.2f, 1900, 1), 0.0f, 0.7f);
        mixAt(b, metalClang(42, 0.25f, 2600, 1), 0.18f, 1.0f);
        normalize(b, 0.8f);
        edgeFades(b);
        return b;
    });
    add("padlock_fall", 0.7f, false, [](float sec) { return metalClang(43, sec, 1300, 3); });
    add("metal_hit", 0.5f, false, [](float sec) { return metalClang(44, sec, 520, 2); });
    add("wood_hit", 0.4f, false, [](float sec) { return thud(45, sec, 140, 0.05f, 0.9f); });

    // n strikes need 1.6 × (n - 1) + 3.5 s. The recipe ignores the length passed in, because
    // chimes derives the same value from its own constants.
    for (int n = 1; n <= 6; ++n)
        add("clock_chime_" + std::to_string(n), 1.6f * float(n - 1) + 3.5f, false, [n](float) { return chimes(n); });
    add("clock_tick", 0.15f, false, [](float sec) { return metalClang(51, sec, 3200, 1); });
    add("clock_ticking", 1.0f, true, [](float sec) {
        Buf b(framesFor(sec));
        mixAt(b, metalClang(52, 0.1f, 3300, 1), 0.02f, 1.0f);
        // Half a second after the first tick, and the next loop's first tick comes half a second
        // after this one, so the beat stays even across the seam.
        mixAt(b, metalClang(53, 0.1f, 2700, 1), 0.52f, 0.8f);
        normalize(b, 0.6f);
        return b;
    });

    add("danger_theme", 8.0f, true, [](float sec) {
        // Two channels: a low drone and its slightly detuned twin, a heart-like pulse on every
        // beat (120 a minute, so the loop holds 16 beats) and a dissonant high cluster whose
        // swell repeats every 2 s. Every period divides the loop: it ends where it began.
        const size_t n = framesFor(sec), extra = framesFor(1.0f);
        // One second longer than the loop, to be folded into its start below.
        Buf left(n + extra), right(n + extra);
        Osc dl, dr, c1, c2, c3;
        Biquad lpl = Biquad::lowpass(300), lpr = Biquad::lowpass(300), cl = Biquad::lowpass(2500);
        Buf pulse = heartbeat(0.5f);
        float sweep = 0, swell = 0;
        for (size_t i = 0; i < n + extra; ++i) {
            const float t = float(i) / kRate;
            if (i % 32 == 0) {  // the slow swells change too little within 32 samples to hear
                sweep = 0.5f + 0.5f * std::sin(kTwoPi * t / 8);
                // Zero at every even second, including the seam, so the dissonant cluster is
                // silent where the loop joins.
                swell = 0.5f - 0.5f * std::cos(kTwoPi * t / 2);
            }
            const float drL = lpl.run(dl.saw(55.0f)) * (0.6f + 0.4f * sweep);
            // Half a hertz above the left drone, so the two drift against each other once every 2
            // s.
            const float drR = lpr.run(dr.saw(55.5f)) * (0.6f + 0.4f * sweep);
            const float cluster = cl.run(c1.saw(659.3f) + c2.saw(698.5f) + c3.saw(932.3f)) * swell * 0.12f;
            // The pulse is rendered once and read repeatedly. The modulo keeps the index valid
            // should the rounded pulse length be a frame short.
            const float beat = pulse[size_t(std::fmod(t, 0.5f) * kRate) % pulse.size()] * 0.6f;
            left[i] = drL + cluster + beat;
            right[i] = drR + cluster * 0.8f + beat;
        }
        // The filters start from rest: the second past the end, cross-faded into the start,
        // hides that.
        foldLoop(left, n);
        foldLoop(right, n);
        Buf b(n * 2);
        for (size_t i = 0; i < n; ++i) b[2 * i] = left[i], b[2 * i + 1] = right[i];
        // Scaled after interleaving, so both channels get the same factor.
        normalize(b, 0.85f);
        return b;
    }, 2);

    add("drone_low", 8.0f, true, [](float sec) {
        Rng rng(61);
        Biquad lp = Biquad::lowpass(120);
        // Each tone completes whole cycles in 8 s (320, 482 and 644), so the cross-fade blends
        // them with themselves; only the noise really needs the seam.
        Ring a(40, 1, 0), c(60.25f, 0.6f, 0), d(80.5f, 0.4f, 0);
        Buf b = renderLoop(sec, 1.0f, [&](float) { return a.next() + c.next() + d.next() + 0.8f * lp.run(rng.bi()); });
        normalize(b, 0.6f);
        return b;
    });
    add("drone_wind", 8.0f, true, [](float sec) {
        Rng rng(62);
        Biquad bp = Biquad::bandpass(500, 2);
        float lastCentre = 0;
        Buf b = renderLoop(sec, 1.0f, [&](float t) {
            // The sweeps of 8 and 4 s and the 2 s swell below all divide the loop. A new length
            // needs new periods.
            const float centre = 600 + 300 * std::sin(kTwoPi * t / 8) + 120 * std::sin(kTwoPi * t / 4);
            // Same coefficient swap as in windLoop: the filter's memory is kept so that the moving
            // band does not click.
            if (std::abs(centre - lastCentre) > 10) {
                const Biquad fresh = Biquad::bandpass(centre, 2);
                bp.b0 = fresh.b0, bp.b1 = fresh.b1, bp.b2 = fresh.b2, bp.a1 = fresh.a1, bp.a2 = fresh.a2;
                lastCentre = centre;
            }
            return bp.run(rng.bi()) * (0.7f + 0.3f * std::sin(kTwoPi * t / 2));
        });
        normalize(b, 0.6f);
        return b;
    });
    add("drone_dark", 8.0f, true, [](float sec) {
        Osc a, c, d;
        Biquad lp = Biquad::lowpass(400, 2);
        Buf b = renderLoop(sec, 1.0f, [&](float t) {
            // The first two saws differ by 0.5 Hz and beat every 2 s. They do not complete whole
            // cycles in 8 s, so this loop depends on its one-second cross-fade.
            const float v = a.saw(73.4f) + c.saw(73.9f) + 0.5f * d.saw(110.2f);
            return lp.run(v) * (0.8f + 0.2f * std::sin(kTwoPi * t / 4));
        });
        normalize(b, 0.6f);
        return b;
    });

    // The phases run from 0.1 to 1.5 s and from 1.7 to 3.6 s, so the loop joins in silence.
    add("breath_slow", 4.0f, true, [](float sec) { return breathing(71, sec, {{0.1f, 1.4f, 1500, 1.0f}, {1.7f, 1.9f, 900, 0.8f}}); });
    add("breath_fast", 2.0f, true, [](float sec) {
        return breathing(72, sec, {{0.0f, 0.45f, 1600, 1.0f}, {0.5f, 0.45f, 1000, 0.9f}, {1.0f, 0.45f, 1600, 1.0f}, {1.5f, 0.45f, 1000, 0.9f}});
    });
    add("breath_sleep", 5.0f, true, [](float sec) { return breathing(73, sec, {{0.2f, 1.8f, 700, 1.0f}, {2.3f, 2.4f, 450, 0.9f}}); });

    add("heartbeat", 1.0f, true, [](float sec) { return heartbeat(sec); });
    // The same beat in half the time: 120 a minute instead of 60.
    add("heartbeat_fast", 0.5f, true, [](float sec) { return heartbeat(sec); });

    // The nights' beds (loops, two channels) and the calls heard over them.
    // Two channels of wind, each its own gusts: `centre` Hz for the left, a little higher right.
    auto wind = [](uint32_t seed, float sec, float centre, float gustDepth) {
        // Takes two neighbouring seeds, one per side, so the next wind must skip one: 201 uses 202
        // as well. Both sides are scaled together afterwards.
        Buf b = stereo(windLoop(seed, sec, centre, gustDepth), windLoop(seed + 1, sec, centre * 1.12f, gustDepth));
        normalize(b, 0.6f);
        return b;
    };
    add("amb_wind", 12.0f, true, [wind](float sec) { return wind(201, sec, 420, 0.7f); }, 2);
    // The wind heard through walls: duller, deeper gusts.
    add("amb_wind_house", 12.0f, true, [wind](float sec) { return wind(203, sec, 240, 0.85f); }, 2);
    // Two separately seeded fields, each already normalized to 0.5, so nothing is scaled here.
    add("amb_crickets", 6.0f, true, [](float sec) { return stereo(cricketsLoop(205, sec), cricketsLoop(206, sec)); }, 2);
    add("amb_cellar", 12.0f, true, [](float sec) {
        // A vault's stillness: a low rumble that hardly moves and a faint hiss of air.
        Rng rng(207);
        Biquad lp = Biquad::lowpass(90), hp = Biquad::highpass(3000);
        // 552 whole cycles in 12 s, so the tone passes the seam unbroken.
        Ring a(46, 0.5f, 0);
        Buf b = renderLoop(sec, 1.0f, [&](float t) {
            return 2.5f * lp.run(rng.bi()) * (0.8f + 0.2f * std::sin(kTwoPi * t / sec)) + 0.3f * a.next() + 0.04f * hp.run(rng.bi());
        });
        normalize(b, 0.6f);
        return b;
    });
    // The number also sets the barks: clip 1 has two, clip 3 has four.
    for (int k = 1; k <= 3; ++k)
        add("dog_far_" + std::to_string(k), 1.6f, false, [k](float sec) { return farDog(uint32_t(210 + k), sec, 1 + k); });
    add("owl", 2.0f, false, [](float sec) { return owl(sec); });
    add("creak_3", 2.0f, false, [](float sec) { return friction(215, sec, [](float t) { return 18 + 30 * t; }, {380, 910}, 11); });
    add("creak_4", 1.2f, false, [](float sec) { return friction(216, sec, [](float t) { return 45 + 25 * std::sin(kTwoPi * t); }, {470, 1020}, 9); });
    for (int k = 1; k <= 2; ++k) add("drip_" + std::to_string(k), 0.6f, false, [k](float sec) { return drip(uint32_t(217 + k), sec); });
    add("knock_far", 1.2f, false, [](float sec) {
        Buf b(framesFor(sec));
        // Knocks at 0.05, 0.37 and 0.69 s with gains of 1, 0.8 and 0.6, each from its own seed.
        for (int k = 0; k < 3; ++k) mixAt(b, thud(uint32_t(220 + k), 0.3f, 90, 0.05f, 0.6f), 0.05f + 0.32f * float(k), 1.0f - 0.2f * float(k));
        Biquad lp = Biquad::lowpass(700);
        // Filtering after the mix dulls all three knocks alike, as if heard through walls.
        for (float& v : b) v = lp.run(v);
        normalize(b, 0.7f);
        edgeFades(b);
        return b;
    });
    add("menu_theme", 15.0f, true, [](float sec) { return musicBox(sec); }, 2);
    add("breath_scared", 3.0f, true, [](float sec) {
        // Short, shaky breaths held between: the player is afraid to be heard.
        return breathing(74, sec, {{0.0f, 0.3f, 1900, 0.7f}, {0.35f, 0.5f, 1100, 0.6f}, {1.2f, 0.28f, 2000, 0.8f},
                                   {1.5f, 0.3f, 1900, 0.6f}, {1.9f, 0.7f, 1000, 0.6f}});
    });
    // Each note is a start in seconds, a frequency and a decay time; the second enters while the
    // first still rings.
    add("saved", 0.9f, false, [](float sec) { return tone(sec, {{0.0f, 659, 0.25f}, {0.12f, 988, 0.4f}}, 0.6f); });

    add("pickup", 0.35f, false, [](float sec) { return tone(sec, {{0.0f, 880, 0.06f}, {0.08f, 1320, 0.12f}}, 0.7f); });
    add("pickup_crystal", 0.8f, false, [](float sec) {
        return tone(sec, {{0.0f, 1568, 0.2f}, {0.07f, 2093, 0.2f}, {0.14f, 2637, 0.25f}, {0.21f, 3136, 0.3f}}, 0.6f);
    });
    add("pickup_key", 0.4f, false, [](float sec) {
        Buf b(framesFor(sec));
        mixAt(b, metalClang(81, 0.2f, 2900, 1), 0.0f, 1.0f);
        mixAt(b, metalClang(82, 0.2f, 3500, 1), 0.09f, 0.7f);
        mixAt(b, metalClang(83, 0.2f, 3100, 1), 0.17f, 0.5f);
        normalize(b, 0.7f);
        edgeFades(b);
        return b;
    });
    add("click", 0.05f, false, [](float sec) {
        Rng rng(91);
        Biquad bp = Biquad::bandpass(3000, 2);
        Buf b = render(sec, [&](float t) { return bp.run(rng.bi()) * hit(t, 0.0005f, 0.004f); });
        normalize(b, 0.7f);
        edgeFades(b);
        return b;
    });
    add("button", 0.08f, false, [](float sec) { return tone(sec, {{0.0f, 1800, 0.015f}}, 0.5f); });
    add("switch", 0.3f, false, [](float sec) {
        Buf b(framesFor(sec));
        mixAt(b, metalClang(92, 0.08f, 2400, 1), 0.0f, 1.0f);
        Osc buzz;
        // A short 100 Hz buzz whose window fades it in and out, so it can be mixed at any point
        // without a click.
        Buf z = render(0.2f, [&](float t) { return buzz.saw(100) * window(t, 0, 0.2f) * 0.3f; });
        mixAt(b, z, 0.05f, 1.0f);
        normalize(b, 0.7f);
        edgeFades(b);
        return b;
    });

    add("player_death", 1.5f, false, [](float sec) {
        Buf b(framesFor(sec));
        mixAt(b, cry(101, 0.7f, 300, 420, 180, 2.5f, {600, 1000, 2300}), 0.0f, 0.8f);
        // The fall starts at 0.55 s, before the 0.7 s cry has ended, so the two overlap.
        mixAt(b, thud(102, 0.6f, 60, 0.15f, 0.8f), 0.55f, 1.0f);
        normalize(b, 0.9f);
        edgeFades(b);
        return b;
    });
    add("player_land", 0.3f, false, [](float sec) { return thud(103, sec, 65, 0.06f, 0.5f); });
    // A single breath whose window spans the whole clip.
    add("jump", 0.25f, false, [](float sec) { return breathing(104, sec, {{0.0f, 0.25f, 1300, 1.0f}}); });

    for (int g = 1; g <= 3; ++g) add("growl_" + std::to_string(g), 1.5f, false, [g](float sec) { return growl(uint32_t(110 + g), sec); });
    add("creature_hiss", 1.0f, false, [](float sec) {
        Rng rng(121);
        Biquad hp = Biquad::highpass(3000);
        Buf b = render(sec, [&](float t) { return hp.run(rng.bi()) * std::min(1.0f, t / 0.1f) * std::min(1.0f, (sec - t) / 0.4f); });
        normalize(b, 0.7f);
        edgeFades(b);
        return b;
    });
    add("whisper", 2.0f, false, [](float sec) {
        Rng rng(122);
        Biquad f1 = Biquad::bandpass(900, 3), f2 = Biquad::bandpass(2200, 4);
        Buf b = render(sec, [&](float t) {
            // Negative stretches of the product become silence, which breaks the hiss into uneven
            // syllables with pauses.
            const float syllables = std::max(0.0f, std::sin(kTwoPi * 3.3f * t) * std::sin(kTwoPi * 0.9f * t + 1));
            const float n = rng.bi();
            return (f1.run(n) + 0.7f * f2.run(n)) * syllables;
        });
        normalize(b, 0.5f);
        edgeFades(b);
        return b;
    });

    add("beam_shot", 0.3f, false, [](float sec) {
        Rng rng(131);
        Osc o;
        // The pitch dives from 2000 Hz towards 200, passing about 860 Hz after 50 ms.
        Buf b = render(sec, [&](float t) { return (o.sine(200 + 1800 * std::exp(-t / 0.05f)) + 0.2f * rng.bi()) * hit(t, 0.002f, 0.08f); });
        normalize(b, 0.8f);
        edgeFades(b);
        return b;
    });
    add("trap_hum", 1.0f, true, [](float sec) {
        // Computed from t alone, with 90, 180 and 4 Hz all completing whole cycles in 1 s, so the
        // loop closes by itself.
        Buf b = render(sec, [&](float t) { return std::sin(kTwoPi * 90 * t) + 0.4f * std::sin(kTwoPi * 180 * t) * (0.7f + 0.3f * std::sin(kTwoPi * 4 * t)); });
        normalize(b, 0.4f);
        return b;
    });
    add("gun_shot", 0.5f, false, [](float sec) {
        // With noise at 2.5 the burst outweighs the 55 Hz tone. thud has already normalized and
        // faded the result.
        Buf b = thud(132, sec, 55, 0.12f, 2.5f);
        return b;
    });
    add("portal", 1.5f, false, [](float sec) {
        Rng rng(133);
        Osc o;
        Biquad bp = Biquad::bandpass(800, 1);
        Buf b = render(sec, [&](float t) {
            // The window spans the clip and is zero at both ends, so no edge fades are needed. The
            // tone rises from 200 to 800 Hz.
            return (0.6f * bp.run(rng.bi()) + 0.4f * o.sine(200 + 600 * t / sec)) * window(t, 0, sec);
        });
        normalize(b, 0.7f);
        return b;
    });
    return r;
}

const std::vector<Recipe>& recipes() {
    // Built on first use and never changed afterwards, so references into it stay valid and
    // concurrent first calls are handled by the static's initialisation.
    static const std::vector<Recipe> all = makeRecipes();
    return all;
}

}  // namespace

const std::vector<BuiltinClipInfo>& builtinClips() {
    static const std::vector<BuiltinClipInfo> infos = [] {
        std::vector<BuiltinClipInfo> v;
        for (const auto& r : recipes()) v.push_back(r.info);
        return v;
    }();
    return infos;
}

// Runs the recipe again on each call; keeping the result is the library's job. An unknown name
// yields a clip with that name and no samples.
AudioClip synthesizeClip(const std::string& name) {
    AudioClip c;
    c.name = name;
    c.sampleRate = kSynthRate;
    for (const auto& r : recipes()) {
        if (r.info.name != name) continue;
        c.channels = r.channels;
        c.samples = r.make(r.info.seconds);
        // The catalogue's length is the truth: pad or cut a recipe that rounded differently.
        c.samples.resize(framesFor(r.info.seconds) * size_t(r.channels), 0.0f);
        return c;
    }
    return c;
}

void addBuiltinClips(ClipLibrary& lib) {
    for (const auto& r : recipes()) {
        const std::string name = r.info.name;
        // The length is rounded to whole frames in the same way as in synthesizeClip, so it equals
        // the finished clip's length. The lambda holds its own copy of the name.
        lib.addLazy(name, float(framesFor(r.info.seconds)) / kRate, [name] { return synthesizeClip(name); });
    }
}

}  // namespace engine
