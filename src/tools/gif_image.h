// A small GIF writer for pictures of a few colours: one image, a colour table
// of four entries, and LZW codes that stay three bits wide (a clear code
// after every two pixels), so no compression is done and any viewer reads it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int GIF_COLORS = 4;

struct GIF_COLOR {
  uint8_t red, green, blue;
};
using GIF_PALETTE = std::array<GIF_COLOR, GIF_COLORS>;

// The GIF89a file of a width x height picture; pixels holds its rows from the
// top, each pixel an index into palette (0 to GIF_COLORS - 1).
std::vector<uint8_t> EncodeGif(int width, int height, const GIF_PALETTE &palette,
                               const std::vector<uint8_t> &pixels);
