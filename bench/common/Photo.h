#pragma once

// A camera-like photo for the benchmarks: a sky over textured ground, objects with hard edges,
// detail at every scale (fractal noise down to single pixels) and sensor noise, encoded as a
// camera does (quality 92, YCbCr 4:2:0). Its JPEG stream is as large as a camera's, a few MB at
// 12 megapixels, unlike a smooth synthetic picture that compresses to a fraction of that.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

#include <turbojpeg.h>

namespace bench {

// Fractal noise in [-1, 1]-ish: octaves of smoothly interpolated random lattices, from `coarsest`
// pixels down to 2, each half the amplitude of the one before (times `roughness`).
inline std::vector<float> fractalNoise(int width, int height, unsigned seed, int coarsest, float roughness)
{
    std::vector<float> out(size_t(width) * height, 0.0f);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    float amplitude = 1.0f;
    for (int cell = coarsest; cell >= 2; cell /= 2, amplitude *= roughness) {
        const int gw = width / cell + 2, gh = height / cell + 2;
        std::vector<float> grid(size_t(gw) * gh);
        for (float& g : grid)
            g = uniform(random);
        std::vector<float> fx(width), wx(width);
        for (int x = 0; x < width; ++x) {
            const float t = float(x % cell) / cell;
            wx[x] = t * t * (3 - 2 * t);
            fx[x] = float(x / cell);
        }
        for (int y = 0; y < height; ++y) {
            const int gy = y / cell;
            const float t = float(y % cell) / cell, wy = t * t * (3 - 2 * t);
            const float* r0 = &grid[size_t(gy) * gw];
            const float* r1 = r0 + gw;
            float* row = &out[size_t(y) * width];
            for (int x = 0; x < width; ++x) {
                const int gx = int(fx[x]);
                const float a = r0[gx] + (r0[gx + 1] - r0[gx]) * wx[x];
                const float b = r1[gx] + (r1[gx + 1] - r1[gx]) * wx[x];
                row[x] += amplitude * (a + (b - a) * wy);
            }
        }
    }
    return out;
}

inline QImage cameraLikePhoto(int width, int height, unsigned seed)
{
    const std::vector<float> ground = fractalNoise(width, height, seed * 3 + 1, 256, 0.72f);
    const std::vector<float> tint = fractalNoise(width, height, seed * 3 + 2, 512, 0.5f);
    const std::vector<float> grain = fractalNoise(width, height, seed * 3 + 3, 16, 0.9f);
    std::mt19937 random(seed);
    std::normal_distribution<float> sensor(0.0f, 2.5f);
    std::uniform_real_distribution<float> place(0.0f, 1.0f);
    struct Disc {
        float x, y, r, shade;
    };
    std::vector<Disc> discs(12);
    for (Disc& d : discs)
        d = {place(random) * width, height * (0.35f + 0.6f * place(random)), width * (0.02f + 0.08f * place(random)),
             40 + 180 * place(random)};
    const float horizon = height * (0.3f + 0.1f * place(random));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            float r, g, b;
            const float edge = horizon + 40 * tint[i];
            if (y < edge) {  // sky: smooth light with faint clouds
                const float fy = y / edge;
                r = 120 + 60 * fy + 25 * ground[i];
                g = 160 + 50 * fy + 25 * ground[i];
                b = 225 + 20 * fy + 15 * ground[i];
            } else {  // ground: foliage and soil, rough at every scale
                const float detail = 55 * ground[i] + 30 * grain[i];
                r = 95 + detail + 40 * tint[i];
                g = 115 + detail * 1.1f - 20 * tint[i];
                b = 60 + detail * 0.6f;
            }
            for (const Disc& d : discs) {
                const float dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < d.r * d.r) {  // an object with a hard outline and its own texture
                    const float t = d.shade + 25 * grain[i];
                    r = t;
                    g = t * 0.85f + 10;
                    b = t * 0.7f + 20 * tint[i];
                }
            }
            const float vignette = 1.0f - 0.25f * (std::pow(2.0f * x / width - 1, 2.0f) + std::pow(2.0f * y / height - 1, 2.0f)) / 2;
            const float n = sensor(random);
            const auto channel = [&](float v) { return std::clamp(int(v * vignette + n + 0.5f), 0, 255); };
            row[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

// The photo as a camera stores it: quality 92, 4:2:0.
inline QByteArray cameraJpeg(const QImage& photo)
{
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const QImage image = photo.convertToFormat(QImage::Format_RGB32);
    if (tjCompress2(tj, image.constBits(), image.width(), int(image.bytesPerLine()), image.height(), TJPF_BGRX, &out, &size,
                    TJSAMP_420, 92, TJFLAG_ACCURATEDCT) != 0)
        size = 0;
    QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

// A smooth synthetic photo: light and colour, rings and sensor-like noise. It compresses far
// better than a camera's picture; the older benchmarks keep it so their figures stay comparable.
inline QImage syntheticPhoto(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    const double hue = seed * 0.31;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double fx = double(x) / width, fy = double(y) / height;
            const double shade = 0.5 + 0.35 * std::sin(fx * 7 + hue) * std::cos(fy * 5 - hue);
            const double ring = std::sin(std::hypot(fx - 0.5, fy - 0.4) * 60) * 0.15;
            const int noise = int(random.bounded(7)) - 3;
            const int r = std::clamp(int(255 * (shade + ring) * (0.6 + 0.4 * fx)) + noise, 0, 255);
            const int g = std::clamp(int(255 * (shade * 0.8 + 0.1 + ring * fy)) + noise, 0, 255);
            const int b = std::clamp(int(255 * (1.0 - shade) * (0.5 + 0.5 * fy)) + noise, 0, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

}  // namespace bench
