#pragma once
// Writes small image files with the reference encoders, for the decoder tests.
#include <cstdint>
#include <string>
#include <vector>

namespace image_files {
// Pixels are rows of red, green, blue, alpha.
void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
void writeJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
void writeTiff(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
} // namespace image_files
