#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace tiraluk::pictures {

// A palette picture, rows top-down, one palette index per pixel.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> pixels;
};

struct QuantiseOptions {
    int colours = 256;
    bool dither = false;
    // Colours that get a palette entry of their own. A pixel maps to one of
    // them only when it has exactly that colour, so e.g. the transparent black
    // of a stone can never appear inside the stone.
    std::vector<QRgb> reserved;
};

// Median cut with a few k-means passes, then nearest-colour mapping
// (optionally Floyd-Steinberg dithered).
IndexedImage quantise(const QImage& image, const QuantiseOptions& options);

// A Windows bitmap: BITMAPINFOHEADER, BI_RGB, bottom-up rows, a palette of
// 2^bitsPerPixel entries. bitsPerPixel is 4 or 8.
QByteArray encodeBmp(const IndexedImage& image, int bitsPerPixel);

}  // namespace tiraluk::pictures
