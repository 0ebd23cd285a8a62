// Draws the main window's background picture and the program icon:
//   draw-art OUTDIR   writes OUTDIR/main_background.bmp (514 x 292, 24-bit, the rounded panel
//                     on pure green) and OUTDIR/tarnvik.ico (32 x 32 and 64 x 64, 24-bit)
// Pure green (#00FF00) is the window's transparent colour key, so it appears exactly outside
// the panel and nowhere inside it; every blended colour is kept off pure green.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    // Channels are doubles, so repeated blends keep fractions; rounding and clamping happen only
    // once, in bgrRows.
    double r, g, b;
};

constexpr Rgb kGreen{0, 255, 0};

// Linear blend: t = 0 gives a and t = 1 gives b. For example, black and white at 0.5 give 127.5 in
// each channel.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Reads 0xRRGGBB: red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7.
Rgb hex(std::uint32_t v) {
    return {double((v >> 16) & 0xFF), double((v >> 8) & 0xFF), double(v & 0xFF)};
}

class Canvas {
public:
    Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(std::size_t(w) * h, fill) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb& at(int x, int y) { return px_[std::size_t(y) * w_ + x]; }
    void blend(int x, int y, Rgb c, double alpha) {
        // Off-canvas pixels and non-positive alphas are dropped, so shapes may reach past the
        // edges. Alpha is capped at 1.
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) {
            return;
        }
        Rgb& p = at(x, y);
        p = mix(p, c, std::min(alpha, 1.0));
    }
    // Fills every pixel whose coverage by `inside` (sampled 4 x 4) is non-zero, inside the box.
    template <class Inside, class Colour>
    void fill(int x0, int y0, int x1, int y1, Inside inside, Colour colour, double opacity = 1) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit at offsets 0.125, 0.375, 0.625 and 0.875 inside the pixel,
                        // so coverage is counted in sixteenths.
                        hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                    }
                }
                if (hits) {
                    // For example, 12 hits at opacity 0.85 blend with alpha 0.85 * 12 / 16 =
                    // 0.6375.
                    blend(x, y, colour(x, y), opacity * hits / 16.0);
                }
            }
        }
    }
    std::vector<std::uint8_t> bgrRows(bool bottomUp) const {
        // Rows are padded to a multiple of four bytes: 514 pixels take 1542 bytes, padded to 1544,
        // while 32 pixels take exactly 96.
        const int stride = (w_ * 3 + 3) & ~3;
        std::vector<std::uint8_t> out(std::size_t(stride) * h_, 0);
        for (int y = 0; y < h_; ++y) {
            // BMP and ICO store their rows bottom-up, so the top canvas row goes last.
            const int row = bottomUp ? h_ - 1 - y : y;
            for (int x = 0; x < w_; ++x) {
                const Rgb& p = px_[std::size_t(y) * w_ + x];
                std::uint8_t* d = &out[std::size_t(row) * stride + std::size_t(x) * 3];
                // The bytes are written in blue, green, red order, as DIBs need.
                d[0] = std::uint8_t(std::lround(std::clamp(p.b, 0.0, 255.0)));
                d[1] = std::uint8_t(std::lround(std::clamp(p.g, 0.0, 255.0)));
                d[2] = std::uint8_t(std::lround(std::clamp(p.r, 0.0, 255.0)));
            }
        }
        return out;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

struct Point {
    double x, y;
};

bool insidePolygon(const std::vector<Point>& poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Even-odd ray crossing. An edge counts only when it straddles y, so its two y values
        // differ and the division is never by zero.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

// One pair of wings: the classic butterfly curve, centred at (cx, cy), `size` pixels wide.
std::vector<Point> butterflyOutline(double cx, double cy, double size) {
    std::vector<Point> pts;
    const double pi = 3.14159265358979323846;
    // Over 720 steps, r = e^sin t - 2 cos 4t peaks near e + 2, about 4.72. Scaling by size / 7
    // keeps the wings within about 0.67 * size of the centre.
    const double scale = size / 7.0;
    for (int i = 0; i < 720; ++i) {
        const double t = i * 2 * pi / 720;
        const double r = std::exp(std::sin(t)) - 2 * std::cos(4 * t);
        // The y axis is flipped so the wings open upward, and the curve is shifted down by 0.4 of
        // the scale.
        pts.push_back({cx + scale * r * std::cos(t), cy - scale * r * std::sin(t) + scale * 0.4});
    }
    return pts;
}

void drawButterfly(Canvas& c, double cx, double cy, double size) {
    const auto wings = butterflyOutline(cx, cy, size);
    const Rgb deep = hex(0x1D4E9E), light = hex(0x7FC3F2);
    // A box of plus or minus size around the centre covers the whole outline, which reaches only
    // about 0.67 * size.
    const int x0 = int(cx - size), x1 = int(cx + size) + 1;
    const int y0 = int(cy - size), y1 = int(cy + size) + 1;
    // Wings shade from light near the body to deep at the tips.
    c.fill(
        x0, y0, x1, y1, [&](double x, double y) { return insidePolygon(wings, x, y); },
        [&](int x, int y) {
            // Normalised distance from the centre: pixels beyond 0.55 * size are fully deep.
            const double d = std::hypot(x - cx, y - cy) / (size * 0.55);
            return mix(light, deep, std::clamp(d, 0.0, 1.0));
        });
    // Spots on the upper wings.
    for (int side : {-1, 1}) {
        const double sx = cx + side * size * 0.32, sy = cy - size * 0.22, rad = size * 0.07;
        c.fill(
            int(sx - rad) - 1, int(sy - rad) - 1, int(sx + rad) + 2, int(sy + rad) + 2,
            [&](double x, double y) { return std::hypot(x - sx, y - sy) < rad; },
            [](int, int) { return hex(0xEAF6FF); }, 0.85);
    }
    // Body and antennae.
    const Rgb body = hex(0x1B2A48);
    // The body is at least 1.2 pixels wide, so it still shows at icon sizes. For the 32-pixel
    // icon, size is 21.12 and 0.035 * size is only 0.74.
    const double bw = std::max(1.2, size * 0.035), bh = size * 0.32;
    c.fill(
        int(cx - bw) - 1, int(cy - bh) - 1, int(cx + bw) + 2, int(cy + bh) + 2,
        [&](double x, double y) {
            const double nx = (x - cx) / bw, ny = (y - cy - bh * 0.1) / bh;
            return nx * nx + ny * ny < 1;
        },
        [&](int, int) { return body; });
    for (int side : {-1, 1}) {
        // Each antenna is 60 small discs of radius 0.6 at half opacity, laid along a slanted line
        // above the body.
        for (int i = 0; i < 60; ++i) {
            const double t = i / 60.0;
            const double x = cx + side * t * size * 0.16, y = cy - bh * 0.8 - t * size * 0.22;
            c.fill(
                int(x) - 1, int(y) - 1, int(x) + 2, int(y) + 2,
                [&](double px, double py) { return std::hypot(px - x, py - y) < 0.6; },
                [&](int, int) { return body; }, 0.5);
        }
    }
}

// The panel outline: the first column of rows 1 to 7 (mirrored at the bottom and on the right).
constexpr int kCornerStart[7] = {7, 5, 4, 3, 2, 2, 1};

bool inPanel(int x, int y) {
    // The panel spans x 1 to 512 and y 1 to 290, which leaves a one-pixel colour-key margin on all
    // four sides.
    if (y < 1 || y > 290 || x < 1 || x > 512) {
        return false;
    }
    const int fromEdge = std::min(y - 1, 290 - y);
    // Rows 1 and 290 have fromEdge 0, so they start at 7 and end at 513 - 7 = 506. From the eighth
    // row inward, the panel runs from 1 to 512.
    const int start = fromEdge < 7 ? kCornerStart[fromEdge] : 1;
    return x >= start && x <= 513 - start;
}

Canvas drawBackground() {
    Canvas c(514, 292, kGreen);
    const Rgb white = hex(0xFFFFFF);
    const Rgb titleTop = hex(0xB7E0F6), titleBottom = hex(0x5DA1C8);
    const Rgb bodyTop = hex(0xBEE1F5), bodyBottom = hex(0xE1F2FC);
    const Rgb stripTop = hex(0x6FA8D4), stripBottom = hex(0x3F7DB5);
    const Rgb edge = hex(0x3A6EA5);
    // Bands: rows 0 to 15 fade from white to the title colour, 16 to 70 are the title gradient, 71
    // to 279 the body, and 280 on the strip. Rows outside the panel are computed but never drawn.
    for (int y = 0; y < 292; ++y) {
        Rgb row;
        if (y < 16) {
            row = mix(white, titleTop, y / 16.0);
        } else if (y <= 70) {
            row = mix(titleTop, titleBottom, (y - 16) / 54.0);
        } else if (y < 280) {
            // The clamp matters at row 71, where (71 - 72) / 204 is negative; that row is
            // overdrawn by the title line below.
            row = mix(bodyTop, bodyBottom, std::clamp((y - 72) / 204.0, 0.0, 1.0));
        } else {
            row = mix(stripTop, stripBottom, (y - 280) / 10.0);
        }
        for (int x = 0; x < 514; ++x) {
            if (inPanel(x, y)) {
                // A one-pixel darker rim where the panel meets the transparent margin.
                const bool rim = !inPanel(x - 1, y) || !inPanel(x + 1, y) || !inPanel(x, y - 1) ||
                                 !inPanel(x, y + 1);
                c.at(x, y) = rim ? edge : row;
            }
        }
    }
    // A thin line under the title band.
    for (int x = 2; x < 512; ++x) {
        c.blend(x, 71, hex(0x2F6AA6), 0.6);
    }
    // The logo panel: lighter, with a soft border, on the left of the body.
    const Rgb panel = hex(0xF4FAFE), panelEdge = hex(0x9CC3E2);
    for (int y = 80; y <= 255; ++y) {
        for (int x = 12; x <= 280; ++x) {
            const bool border = y == 80 || y == 255 || x == 12 || x == 280;
            // Border pixels form a one-pixel frame around the rectangle from (12, 80) to (280,
            // 255). The inside fades downward over 175 rows.
            c.at(x, y) = border ? panelEdge : mix(panel, hex(0xE4F1FB), (y - 80) / 175.0);
        }
    }
    drawButterfly(c, 146, 140, 108);
    return c;
}

Canvas drawIcon(int n) {
    // Pixels outside the rounded square stay black; the icon's AND mask makes them transparent.
    Canvas c(n, n, hex(0x000000));
    const double r = n * 0.18;
    const Rgb top = hex(0xF4FAFE), bottom = hex(0xB7DAF2);
    c.fill(
        0, 0, n, n,
        [&](double x, double y) {
            // dx and dy measure how far the point lies past the inner square inset by r. Only the
            // corners, where both are positive, get rounded. For n = 32, r is 5.76.
            const double dx = std::max({r - x, x - (n - r), 0.0});
            const double dy = std::max({r - y, y - (n - r), 0.0});
            return dx * dx + dy * dy <= r * r;
        },
        [&](int, int y) { return mix(top, bottom, double(y) / n); });
    drawButterfly(c, n / 2.0, n / 2.0 - n * 0.04, n * 0.66);
    return c;
}

void put16(std::vector<std::uint8_t>& v, unsigned x) {
    // Little-endian, low byte first, as BMP and ICO headers need.
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

std::vector<std::uint8_t> dibHeader(int w, int h) {
    std::vector<std::uint8_t> v;
    // A 40-byte BITMAPINFOHEADER with 1 plane and 24 bits per pixel. Compression and image size
    // are 0, which is allowed for uncompressed RGB, followed by the two resolution fields and zero
    // palette counts.
    put32(v, 40);
    put32(v, std::uint32_t(w));
    put32(v, std::uint32_t(h));
    put16(v, 1);
    put16(v, 24);
    put32(v, 0);
    put32(v, 0);
    put32(v, 2835);
    put32(v, 2835);
    put32(v, 0);
    put32(v, 0);
    return v;
}

void writeBmp(const std::string& path, const Canvas& c) {
    const auto pixels = c.bgrRows(true);
    std::vector<std::uint8_t> v{'B', 'M'};
    // The file size is the 14-byte file header, the 40-byte info header and the pixels. For 514 x
    // 292 that is 54 + 1544 * 292 = 450902.
    put32(v, std::uint32_t(14 + 40 + pixels.size()));
    put32(v, 0);
    put32(v, 14 + 40);
    const auto header = dibHeader(c.width(), c.height());
    v.insert(v.end(), header.begin(), header.end());
    v.insert(v.end(), pixels.begin(), pixels.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}

// An icon image: the DIB header with doubled height, the 24-bit colours, then the AND mask
// (1 = transparent) that cuts the rounded corners.
std::vector<std::uint8_t> iconImage(const Canvas& c, int n) {
    // Icon images declare twice their height, because the XOR colour image and the AND mask are
    // stacked in one DIB.
    std::vector<std::uint8_t> v = dibHeader(n, n * 2);
    const auto pixels = c.bgrRows(true);
    v.insert(v.end(), pixels.begin(), pixels.end());
    const double r = n * 0.18;
    // Mask rows are one bit per pixel, padded to 32 bits: 4 bytes per row at 32 pixels and 8 bytes
    // at 64.
    const int maskStride = ((n + 31) / 32) * 4;
    for (int row = 0; row < n; ++row) {
        // Mask rows are bottom-up like the colour rows, so mask row 0 is canvas row n - 1.
        const int y = n - 1 - row;
        std::vector<std::uint8_t> bits(std::size_t(maskStride), 0);
        for (int x = 0; x < n; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double dx = std::max({r - px, px - (n - r), 0.0});
            const double dy = std::max({r - py, py - (n - r), 0.0});
            // The test is the same as drawIcon's rounded square, checked at pixel centres. Pixels
            // outside it get mask bit 1, the most significant bit first.
            if (dx * dx + dy * dy > r * r) {
                bits[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            }
        }
        v.insert(v.end(), bits.begin(), bits.end());
    }
    return v;
}

void writeIco(const std::string& path) {
    const int sizes[] = {32, 64};
    std::vector<std::vector<std::uint8_t>> images;
    for (int n : sizes) {
        images.push_back(iconImage(drawIcon(n), n));
    }
    std::vector<std::uint8_t> v;
    // ICONDIR: reserved 0, type 1 for an icon, and two images.
    put16(v, 0);
    put16(v, 1);
    put16(v, 2);
    // Image data starts after the 6-byte directory header and one 16-byte entry per image.
    std::uint32_t offset = 6 + 16 * 2;
    for (std::size_t i = 0; i < images.size(); ++i) {
        v.push_back(std::uint8_t(sizes[i]));
        v.push_back(std::uint8_t(sizes[i]));
        // Zero colour count and reserved byte, then planes 1 and 24 bits, the image's byte size
        // and its offset in the file.
        v.push_back(0);
        v.push_back(0);
        put16(v, 1);
        put16(v, 24);
        put32(v, std::uint32_t(images[i].size()));
        put32(v, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const auto& img : images) {
        v.insert(v.end(), img.begin(), img.end());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        // Any other argument count prints the usage and exits with 2 without writing anything.
        std::fprintf(stderr, "usage: draw-art OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    writeBmp(out + "/main_background.bmp", drawBackground());
    writeIco(out + "/tarnvik.ico");
    return 0;
}
