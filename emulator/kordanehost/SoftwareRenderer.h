//! Draws Dear ImGui's draw data into an RGBA image on the CPU, for screenshots without a GPU.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ImDrawData;

namespace emu {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// Textures: every draw command samples the font atlas given here (Dear ImGui draws all of
// its widgets and text with that one texture).
class SoftwareRenderer {
  public:
    SoftwareRenderer(const std::uint8_t* atlasRgba, int atlasWidth, int atlasHeight);

    // Renders over a filled background, honouring clip rectangles and alpha blending.
    Image render(const ImDrawData& data, int width, int height, std::uint32_t background) const;

  private:
    const std::uint8_t* atlas_;
    int atlasWidth_;
    int atlasHeight_;
};

// Writes an RGBA image as a PNG file, whole or not at all (as writeWholeFile does); returns ""
// or "cannot write PATH: REASON". The path may name any letters the system's files can.
std::string writePng(const Image& image, const std::filesystem::path& path);

}  // namespace emu
