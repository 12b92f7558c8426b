// The solved positions and the numbers a solve keeps: an index from packed
// positions to dense numbers, the palette of bounds, the table of one layer
// and the table of all layers, and the bounds' fixed point.
//
// The solved positions live in one hash table per layer, 8 bytes a slot:
// the 40 bits of the position below the layer's long top, the chosen move,
// and the number of the position's bounds among the few pairs of bounds a
// deal's positions have (almost all are exactly 0 or 1).
#pragma once

#include "engine/solver/Moves.h"
#include "engine/solver/Packing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tiraluk::solver {

inline constexpr double FixedScale = 4294967295.0;

// Open addressing from a packed position to a dense number.
class KeyIndex {
public:
    static constexpr std::uint32_t None = 0xffffffffu;

    std::uint32_t find(Key k) const
    {
        if (keys_.empty())
            return None;
        for (std::size_t i = hash(k) & mask_;; i = (i + 1) & mask_) {
            if (keys_[i] == k)
                return values_[i];
            if (keys_[i] == 0)
                return None;
        }
    }
    // Inserts k with the next dense number unless present; returns its number.
    std::uint32_t insert(Key k)
    {
        if (4 * (count_ + 1) > 3 * keys_.size())
            grow();
        std::size_t i = hash(k) & mask_;
        for (; keys_[i] != 0; i = (i + 1) & mask_)
            if (keys_[i] == k)
                return values_[i];
        keys_[i] = k;
        values_[i] = std::uint32_t(count_);
        return std::uint32_t(count_++);
    }
    std::size_t size() const { return count_; }
    std::size_t bytes() const { return keys_.capacity() * sizeof(Key) + values_.capacity() * sizeof(std::uint32_t); }
    void clear()
    {
        keys_ = {};
        values_ = {};
        count_ = 0;
        mask_ = 0;
    }

private:
    static std::size_t hash(Key k)
    {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ULL;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dULL;
        k ^= k >> 33;
        return std::size_t(k);
    }
    void grow()
    {
        std::vector<Key> oldKeys = std::move(keys_);
        std::vector<std::uint32_t> oldValues = std::move(values_);
        const std::size_t size = oldKeys.empty() ? 64 : 2 * oldKeys.size();
        keys_.assign(size, 0);
        values_.assign(size, 0);
        mask_ = size - 1;
        for (std::size_t j = 0; j < oldKeys.size(); ++j) {
            if (oldKeys[j] == 0)
                continue;
            std::size_t i = hash(oldKeys[j]) & mask_;
            while (keys_[i] != 0)
                i = (i + 1) & mask_;
            keys_[i] = oldKeys[j];
            values_[i] = oldValues[j];
        }
    }

    std::vector<Key> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
};

inline constexpr std::uint32_t FixedOne = 0xffffffffu;  // 1 in the fixed point of the bounds
inline constexpr std::uint16_t GapUnknown = 0xffff;     // the upper bound is only known to be 1

// The bounds solved positions carry, each pair stored once: a deal's
// positions share very few of them (almost all are exactly 0 or 1), so a
// slot holds a short number for its pair instead of the pair.
class BoundsPalette {
public:
    static constexpr int Bits = 64 - NarrowBits - MoveBits;
    static constexpr std::uint32_t Zero = 0, One = 1, Unknown = 2;  // [0, 0], [1, 1], [0, 1]

    BoundsPalette() { clear(); }

    // The number of a pair that encloses [lower, lower + gap]: the pair
    // itself, or, should the palette ever be full, the narrowest that
    // encloses it, so the bounds stay proven.
    std::uint32_t code(std::uint32_t lower, std::uint16_t gap)
    {
        if (gap == 0 && (lower == 0 || lower == FixedOne))
            return lower == 0 ? Zero : One;
        const std::uint64_t pair = std::uint64_t(lower) << 16 | gap;
        if (const auto it = codes_.find(pair); it != codes_.end())
            return it->second;
        if (entries_.size() < (std::size_t(1) << Bits)) {
            const auto c = std::uint32_t(entries_.size());
            entries_.push_back({lower, gap});
            codes_.emplace(pair, c);
            return c;
        }
        std::uint32_t best = Unknown;
        for (std::uint32_t c = 0; c < entries_.size(); ++c) {
            const Entry& e = entries_[c];
            if (e.lower <= lower && upperUnits(e.lower, e.gap) >= upperUnits(lower, gap) &&
                upperUnits(e.lower, e.gap) - e.lower <
                    upperUnits(entries_[best].lower, entries_[best].gap) - entries_[best].lower)
                best = c;
        }
        return best;
    }
    std::uint32_t lower(std::uint32_t code) const { return entries_[code].lower; }
    std::uint16_t gap(std::uint32_t code) const { return entries_[code].gap; }
    // The upper bound in units of the fixed point, at most FixedOne.
    std::uint64_t upper(std::uint32_t code) const { return upperUnits(entries_[code].lower, entries_[code].gap); }
    std::size_t bytes() const { return entries_.capacity() * sizeof(Entry) + codes_.size() * 32; }
    void clear()
    {
        entries_ = {{0, 0}, {FixedOne, 0}, {0, GapUnknown}};
        codes_.clear();
    }

    static std::uint64_t upperUnits(std::uint32_t lower, std::uint16_t gap)
    {
        return gap == GapUnknown ? FixedOne : std::min<std::uint64_t>(FixedOne, std::uint64_t(lower) + gap);
    }

private:
    struct Entry {
        std::uint32_t lower;
        std::uint16_t gap;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::uint32_t> codes_;
};

// The solved positions of one layer: open addressing over 8-byte slots, each
// the position's 40 bits below the long top, its chosen move in the next 5
// and the number of its bounds in the palette in the top 19, so one look-up
// touches one cache line. At most 80 % of the slots are used. The slots come
// zeroed from calloc: a fresh table's pages cost nothing until written.
class StateTable {
public:
    static constexpr std::size_t None = ~std::size_t(0);

    std::size_t find(Key k) const
    {
        k &= NarrowMask;
        if (size_ == 0)
            return None;
        for (std::size_t i = slot(k);; i = i + 1 == size_ ? 0 : i + 1) {
            const std::uint64_t s = slots_[i];
            if ((s & NarrowMask) == k)
                return i;
            if (s == 0)
                return None;
        }
    }
    // Brings the first slot `k` would probe into the cache.
    void prefetch(Key k) const
    {
        if (size_ != 0)
            __builtin_prefetch(&slots_[slot(k & NarrowMask)]);
    }
    // `k` must not be in the table yet.
    std::size_t insert(Key k, std::uint8_t move, std::uint32_t code)
    {
        if (10 * (count_ + 1) > 8 * size_)
            grow();
        k &= NarrowMask;
        std::size_t i = slot(k);
        while (slots_[i] != 0)
            i = i + 1 == size_ ? 0 : i + 1;
        slots_[i] = k | std::uint64_t(move) << NarrowBits | std::uint64_t(code) << (NarrowBits + MoveBits);
        ++count_;
        return i;
    }
    std::uint8_t move(std::size_t i) const { return std::uint8_t(slots_[i] >> NarrowBits & ((1u << MoveBits) - 1)); }
    std::uint32_t code(std::size_t i) const { return std::uint32_t(slots_[i] >> (NarrowBits + MoveBits)); }
    std::size_t size() const { return count_; }
    std::size_t slots() const { return size_; }
    bool used(std::size_t i) const { return slots_[i] != 0; }
    std::size_t bytes() const { return size_ * sizeof(std::uint64_t); }

private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };

    std::size_t slot(Key k) const
    {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ULL;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dULL;
        k ^= k >> 33;
        return std::size_t(((k >> 32) * size_) >> 32);  // fewer than 2^32 slots
    }
    void grow()
    {
        const std::size_t oldSize = size_;
        const std::size_t newSize = oldSize == 0 ? 16 : oldSize + oldSize / 2;
        std::unique_ptr<std::uint64_t[], Free> fresh(
            static_cast<std::uint64_t*>(std::calloc(newSize, sizeof(std::uint64_t))));
        if (!fresh)
            throw std::bad_alloc();  // the table stays as it was
        std::unique_ptr<std::uint64_t[], Free> old = std::exchange(slots_, std::move(fresh));
        size_ = newSize;
        for (std::size_t j = 0; j < oldSize; ++j) {
            const std::uint64_t s = old[j];
            if (s == 0)
                continue;
            std::size_t i = slot(s & NarrowMask);
            while (slots_[i] != 0)
                i = i + 1 == size_ ? 0 : i + 1;
            slots_[i] = s;
        }
    }

    std::unique_ptr<std::uint64_t[], Free> slots_;
    std::size_t size_ = 0;
    std::size_t count_ = 0;
};

// The solved positions, one table per layer: a layer's table stays small
// enough to sit in the caches while the layer above it looks its positions
// up, and growing one table never holds a second copy of all the others.
class SolvedTable {
public:
    struct Found {
        const StateTable* table = nullptr;
        std::size_t slot = StateTable::None;
        const BoundsPalette* palette = nullptr;
        explicit operator bool() const { return table != nullptr; }
        std::uint8_t move() const { return table->move(slot); }
        std::uint32_t code() const { return table->code(slot); }
        std::uint32_t lower() const { return palette->lower(table->code(slot)); }
        std::uint16_t gap() const { return palette->gap(table->code(slot)); }
    };

    SolvedTable() : layers_(LayerCount) {}

    Found find(std::uint32_t layer, Key k) const
    {
        const StateTable& t = layers_[layer];
        const std::size_t slot = t.find(k);
        return slot == StateTable::None ? Found{} : Found{&t, slot, &palette_};
    }
    bool contains(std::uint32_t layer, Key k) const { return layers_[layer].find(k) != StateTable::None; }
    void prefetch(std::uint32_t layer, Key k) const { layers_[layer].prefetch(k); }
    // `k` must not be in the table yet. Inlined into the walk, which
    // inserts every position it solves.
    [[gnu::always_inline]] Found insert(std::uint32_t layer, Key k, std::uint8_t move, std::uint32_t lower,
                                        std::uint16_t gap)
    {
        StateTable& t = layers_[layer];
        const std::size_t slot = t.insert(k, move, palette_.code(lower, gap));
        ++count_;
        return Found{&t, slot, &palette_};
    }
    const BoundsPalette& palette() const { return palette_; }
    std::size_t size() const { return count_; }
    std::size_t bytes() const
    {
        std::size_t n = layers_.capacity() * sizeof(StateTable) + palette_.bytes();
        for (const StateTable& t : layers_)
            n += t.bytes();
        return n;
    }
    template <typename F>
    void forEach(F&& f) const
    {
        for (const StateTable& t : layers_)
            for (std::size_t i = 0; i < t.slots(); ++i)
                if (t.used(i))
                    f(Found{&t, i, &palette_});
    }
    void clear() { *this = SolvedTable(); }

private:
    std::vector<StateTable> layers_;
    BoundsPalette palette_;
    std::size_t count_ = 0;
};

// Bounds kept in 32-bit fixed point, rounded outwards so they stay bounds.
inline std::uint32_t fixedDown(double v)
{
    return std::uint32_t(std::floor(std::clamp(v, 0.0, 1.0) * FixedScale));
}
inline double fromFixed(std::uint32_t v)
{
    return double(v) / FixedScale;
}
inline std::uint16_t gapUnits(std::uint32_t lower, double upper)
{
    const double units = std::ceil(std::clamp(upper, 0.0, 1.0) * FixedScale) - double(lower);
    return units >= double(GapUnknown) ? GapUnknown : std::uint16_t(std::max(0.0, units));
}
inline double upperOf(std::uint32_t lower, std::uint16_t gap)
{
    return gap == GapUnknown ? 1.0 : std::min(1.0, (double(lower) + double(gap)) / FixedScale);
}

}  // namespace tiraluk::solver
