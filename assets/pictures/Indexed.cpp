/*
 * Reduces a true-colour picture to a palette with one index per pixel, and turns such a picture
 * into the bytes of a Windows bitmap. A histogram of the unreserved colours feeds a median cut,
 * whose boxes supply the starting centres for a k-means refinement. The palette holds the reserved
 * colours first and the computed ones behind them, and the mapping of pixels relies on that order.
 * The encoder works from the finished indexed picture alone and throws if its palette does not fit
 * the requested depth.
 */
#include "Indexed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace tiraluk::pictures {
namespace {

// One distinct colour as red, green, blue, with the number of pixels that have it.
struct Entry {
    std::array<int, 3> c;
    int count;
};

// A half-open range [begin, end) of the shared entry list. Boxes do not overlap, so sorting inside
// one leaves the others valid.
struct Box {
    int begin;
    int end;
    double error;  // count-weighted squared deviation from the mean
    int axis;      // axis of the largest spread
};

// Needs a non-empty range, as it divides by the pixel count. The error comes from sums alone: red
// 10 once and red 20 three times give sum 70 and squares 1300, so 1300 - 70 * 70 / 4 = 75.
Box makeBox(const std::vector<Entry>& entries, int begin, int end)
{
    std::array<double, 3> sum{}, sumSq{};
    double n = 0;
    for (int i = begin; i < end; ++i) {
        const Entry& e = entries[i];
        for (int a = 0; a < 3; ++a) {
            sum[a] += double(e.c[a]) * e.count;
            sumSq[a] += double(e.c[a]) * e.c[a] * e.count;
        }
        n += e.count;
    }
    Box box{begin, end, 0.0, 0};
    double best = -1;
    for (int a = 0; a < 3; ++a) {
        const double var = sumSq[a] - sum[a] * sum[a] / n;
        box.error += var;
        if (var > best) {
            best = var;
            box.axis = a;
        }
    }
    // A single colour has no spread; this removes any rounding residue that could get the box
    // picked for a split.
    if (end - begin < 2)
        box.error = 0;
    return box;
}

// Perceptual-ish weights; green differences are the most visible.
inline int distance(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    // A difference of 10 costs 400 in green, 300 in red and 200 in blue. The largest result, 9 *
    // 255 * 255 = 585225, fits an int easily.
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Returns at most `wanted` colours. The entries are taken by value because splitting reorders
// them.
std::vector<std::array<int, 3>> medianCut(std::vector<Entry> entries, int wanted)
{
    std::vector<std::array<int, 3>> result;
    if (entries.empty() || wanted <= 0)
        return result;
    // With few enough colours each one is kept exactly, so the mapping loses nothing.
    if (int(entries.size()) <= wanted) {
        for (const Entry& e : entries)
            result.push_back(e.c);
        return result;
    }
    std::vector<Box> boxes{makeBox(entries, 0, int(entries.size()))};
    while (int(boxes.size()) < wanted) {
        auto it =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.error < b.error; });
        // Splitting a box of one entry would leave an empty half, whose mean would divide by zero.
        if (it->error <= 0)
            break;
        // A copy, because the left half overwrites *it before the right half reads box.end.
        const Box box = *it;
        const int axis = box.axis;
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [axis](const Entry& a, const Entry& b) { return a.c[axis] < b.c[axis]; });
        long long total = 0;
        for (int i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        long long acc = 0;
        int split = box.begin + 1;
        // Cuts at the median pixel, not the median entry: counts 5, 1, 1, 1 split after the first,
        // since 2 * 5 >= 8. Stopping before the last entry keeps the right half non-empty even for
        // counts 1, 1, 1, 9.
        for (int i = box.begin; i < box.end - 1; ++i) {
            acc += entries[i].count;
            split = i + 1;
            if (2 * acc >= total)
                break;
        }
        *it = makeBox(entries, box.begin, split);
        boxes.push_back(makeBox(entries, split, box.end));
    }

    std::vector<std::array<double, 3>> centres;
    for (const Box& b : boxes) {
        std::array<double, 3> s{};
        double n = 0;
        for (int i = b.begin; i < b.end; ++i) {
            for (int a = 0; a < 3; ++a)
                s[a] += double(entries[i].c[a]) * entries[i].count;
            n += entries[i].count;
        }
        centres.push_back({s[0] / n, s[1] / n, s[2] / n});
    }

    // Lloyd refinement over the histogram.
    for (int pass = 0; pass < 3; ++pass) {
        // Rounded copies of the centres, so that entries are assigned with the same integer
        // distance the final mapping uses. A centre that attracts no entry keeps its old place.
        std::vector<std::array<int, 3>> current;
        for (const auto& c : centres)
            current.push_back({int(std::lround(c[0])), int(std::lround(c[1])), int(std::lround(c[2]))});
        std::vector<std::array<double, 3>> sums(centres.size(), {0, 0, 0});
        std::vector<double> counts(centres.size(), 0);
        for (const Entry& e : entries) {
            int best = 0, bestD = std::numeric_limits<int>::max();
            for (int k = 0; k < int(current.size()); ++k) {
                const int d = distance(e.c, current[k]);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            for (int a = 0; a < 3; ++a)
                sums[best][a] += double(e.c[a]) * e.count;
            counts[best] += e.count;
        }
        for (size_t k = 0; k < centres.size(); ++k)
            if (counts[k] > 0)
                centres[k] = {sums[k][0] / counts[k], sums[k][1] / counts[k], sums[k][2] / counts[k]};
    }
    for (const auto& c : centres)
        result.push_back({std::clamp(int(std::lround(c[0])), 0, 255), std::clamp(int(std::lround(c[1])), 0, 255),
                          std::clamp(int(std::lround(c[2])), 0, 255)});
    return result;
}

// Little-endian, as the bitmap format requires: 0x1234 is written as 34 12.
void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

}  // namespace

IndexedImage quantise(const QImage& source, const QuantiseOptions& options)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // Pixels are compared with alpha forced to 255, so a reserved colour has to be given with that
    // alpha to match.
    auto isReserved = [&](QRgb c) {
        return std::find(options.reserved.begin(), options.reserved.end(), c) != options.reserved.end();
    };

    std::unordered_map<QRgb, int> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] | 0xff000000u;
            if (!isReserved(c))
                ++histogram[c];
        }
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [c, n] : histogram)
        entries.push_back({{qRed(c), qGreen(c), qBlue(c)}, n});
    // unordered_map order is not portable; sort for a deterministic result.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.c < b.c; });

    // At least one computed colour must remain; 16 colours with one reserved leave 15 for the
    // median cut. Indices are stored in bytes, so `colours` must not exceed 256.
    const int free = options.colours - int(options.reserved.size());
    if (free < 1)
        throw std::invalid_argument("palette too small for the reserved colours");
    const std::vector<std::array<int, 3>> cut = medianCut(entries, free);

    IndexedImage out;
    out.width = w;
    out.height = h;
    for (QRgb c : options.reserved)
        out.palette.push_back(c | 0xff000000u);
    const int firstFree = int(out.palette.size());
    for (const auto& c : cut)
        out.palette.push_back(qRgb(c[0], c[1], c[2]));
    out.pixels.assign(size_t(w) * h, 0);

    // Starts behind the reserved entries, so a pixel that merely resembles a reserved colour
    // cannot be given its index. On a tie the lower index wins.
    auto nearest = [&](const std::array<int, 3>& c) {
        int best = firstFree, bestD = std::numeric_limits<int>::max();
        for (int k = firstFree; k < int(out.palette.size()); ++k) {
            const QRgb p = out.palette[k];
            const int d = distance(c, {qRed(p), qGreen(p), qBlue(p)});
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        return best;
    };

    // Error rows for Floyd-Steinberg, two rows, with a border column each side.
    std::vector<std::array<float, 3>> errCur(w + 2, {0, 0, 0}), errNext(w + 2, {0, 0, 0});
    // Used without dithering, where equal colours get equal indices and one search per colour is
    // enough.
    std::unordered_map<QRgb, int> cache;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] | 0xff000000u;
            // The position in `reserved` is also the palette index, because those colours were
            // added first and in the same order. Such pixels neither take up nor pass on dithering
            // error.
            auto resIt = std::find(options.reserved.begin(), options.reserved.end(), c);
            if (resIt != options.reserved.end()) {
                out.pixels[size_t(y) * w + x] = std::uint8_t(resIt - options.reserved.begin());
                continue;
            }
            int index;
            if (options.dither) {
                std::array<float, 3> want{qRed(c) + errCur[x + 1][0], qGreen(c) + errCur[x + 1][1],
                                          qBlue(c) + errCur[x + 1][2]};
                // The error is measured from the clamped colour, so the part no palette entry
                // could reach is dropped instead of piling up along the row.
                std::array<int, 3> wi;
                for (int a = 0; a < 3; ++a)
                    wi[a] = std::clamp(int(std::lround(want[a])), 0, 255);
                index = nearest(wi);
                const QRgb p = out.palette[index];
                const std::array<float, 3> err{float(wi[0] - qRed(p)), float(wi[1] - qGreen(p)),
                                               float(wi[2] - qBlue(p))};
                // Damped slightly so flat areas stay calm.
                for (int a = 0; a < 3; ++a) {
                    // Pixel x has its error in column x + 1, so the border columns catch what
                    // leaves the row at either side. The four shares add up to 16/16 of the damped
                    // error: 16 becomes 13.6, of which 5.95 goes right.
                    const float e = err[a] * 0.85f;
                    errCur[x + 2][a] += e * 7 / 16;
                    errNext[x][a] += e * 3 / 16;
                    errNext[x + 1][a] += e * 5 / 16;
                    errNext[x + 2][a] += e * 1 / 16;
                }
            } else {
                auto it = cache.find(c);
                if (it == cache.end())
                    it = cache.emplace(c, nearest({qRed(c), qGreen(c), qBlue(c)})).first;
                index = it->second;
            }
            out.pixels[size_t(y) * w + x] = std::uint8_t(index);
        }
        // The row below becomes current; the old buffer must be cleared because its values have
        // been used.
        std::swap(errCur, errNext);
        std::fill(errNext.begin(), errNext.end(), std::array<float, 3>{0, 0, 0});
    }
    return out;
}

QByteArray encodeBmp(const IndexedImage& image, int bitsPerPixel)
{
    if (bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("only 4 and 8 bits per pixel");
    const int entries = 1 << bitsPerPixel;
    if (int(image.palette.size()) > entries)
        throw std::invalid_argument("palette larger than the bit depth allows");
    // Rows are padded to whole 32-bit units: 5 pixels at 4 bits are 20 bits and take 4 bytes, 9
    // pixels take 8.
    const int stride = ((image.width * bitsPerPixel + 31) / 32) * 4;
    const std::uint32_t dataSize = std::uint32_t(stride) * image.height;
    // File header, info header and full palette precede the pixels: 118 bytes at 4 bits, 1078 at
    // 8.
    const std::uint32_t offset = 14 + 40 + 4 * entries;

    QByteArray b;
    b.append("BM");
    put32(b, offset + dataSize);
    put16(b, 0);
    put16(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, std::uint32_t(image.width));
    put32(b, std::uint32_t(image.height));  // positive: rows stored bottom-up
    put16(b, 1);
    put16(b, bitsPerPixel);
    put32(b, 0);  // BI_RGB
    put32(b, dataSize);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, std::uint32_t(entries));
    put32(b, 0);
    // Missing entries are filled with black, since the offset above counts the full table. Each is
    // stored as blue, green, red and a zero byte.
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < int(image.palette.size()) ? image.palette[i] : qRgb(0, 0, 0);
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    for (int y = image.height - 1; y >= 0; --y) {
        // Zero-filled, which supplies the padding and lets two 4-bit pixels be ORed into one byte.
        // The left pixel takes the high half: 3 and 10 give 0x3A.
        QByteArray row(stride, 0);
        const std::uint8_t* src = image.pixels.data() + size_t(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            if (bitsPerPixel == 8)
                row[x] = char(src[x]);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? (src[x] & 0x0f) << 4 : (src[x] & 0x0f)));
        }
        b.append(row);
    }
    return b;
}

}  // namespace tiraluk::pictures
