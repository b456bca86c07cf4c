/*
 * Rasterises Dear ImGui's triangle lists into a float RGB buffer, then rounds that once to bytes
 * and can encode the result as PNG. Each command's triangles are bounded by its clip rectangle,
 * tested pixel by pixel with edge functions, tinted by the atlas texel and blended over what is
 * already there, so list, command and index order decide what ends up on top. Positions are used
 * as image pixels as they stand, so the draw data must start at (0, 0) with a scale of 1.
 */
#include "SoftwareRenderer.h"

#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "FileWrite.h"
#include "PathText.h"

namespace emu {
namespace {

struct Colour {
    float r, g, b, a;
};

// The shifts come from Dear ImGui's own macros, so the channels stay right whichever byte order it
// was built with. The background passed to render must use the same packing.
Colour unpack(ImU32 c) {
    return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f};
}

// Twice the signed area of the triangle a, b, (x, y); the sign tells which side of a-b the point
// lies on. For a=(0,0), b=(4,0) and the point (0,4) it gives 16.
float edge(const ImVec2& a, const ImVec2& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

}  // namespace

// Keeps the pointer without copying, so the atlas pixels, four bytes each, must outlive the
// renderer.
SoftwareRenderer::SoftwareRenderer(const std::uint8_t* atlasRgba, int atlasWidth, int atlasHeight)
    : atlas_(atlasRgba), atlasWidth_(atlasWidth), atlasHeight_(atlasHeight) {}

Image SoftwareRenderer::render(const ImDrawData& data, int width, int height,
                               std::uint32_t background) const {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    const Colour bg = unpack(background);
    // Blending in floats avoids a rounding error for each translucent layer. No alpha is stored,
    // because the background is treated as opaque.
    std::vector<float> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = bg.r;
        pixels[i + 1] = bg.g;
        pixels[i + 2] = bg.b;
    }

    auto sample = [&](float u, float v) -> Colour {
        // Takes the nearest texel, unfiltered. The clamp matters at the far edge: with a 512-wide
        // atlas, u = 1.0 gives 512, which becomes 511.
        const int x = std::clamp(static_cast<int>(u * atlasWidth_), 0, atlasWidth_ - 1);
        const int y = std::clamp(static_cast<int>(v * atlasHeight_), 0, atlasHeight_ - 1);
        const std::uint8_t* p = atlas_ + (static_cast<size_t>(y) * atlasWidth_ + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr) {
                continue;
            }
            // Rounds outwards and limits to the image: a clip from 10.4 to 20.2 covers columns 10
            // to 20. This limit also keeps the pixel index below in range.
            const int clipX0 = std::max(0, static_cast<int>(std::floor(cmd.ClipRect.x)));
            const int clipY0 = std::max(0, static_cast<int>(std::floor(cmd.ClipRect.y)));
            const int clipX1 = std::min(width, static_cast<int>(std::ceil(cmd.ClipRect.z)));
            const int clipY1 = std::min(height, static_cast<int>(std::ceil(cmd.ClipRect.w)));
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawVert& a =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i]];
                const ImDrawVert& b =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i + 1]];
                const ImDrawVert& c =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i + 2]];
                const float area = edge(a.pos, b.pos, c.pos.x, c.pos.y);
                // A triangle with no area covers nothing and would make the divisions below blow
                // up.
                if (std::fabs(area) < 1e-6f) {
                    continue;
                }
                const int x0 = std::max(
                    clipX0, static_cast<int>(std::floor(std::min({a.pos.x, b.pos.x, c.pos.x}))));
                const int y0 = std::max(
                    clipY0, static_cast<int>(std::floor(std::min({a.pos.y, b.pos.y, c.pos.y}))));
                const int x1 = std::min(
                    clipX1, static_cast<int>(std::ceil(std::max({a.pos.x, b.pos.x, c.pos.x}))));
                const int y1 = std::min(
                    clipY1, static_cast<int>(std::ceil(std::max({a.pos.y, b.pos.y, c.pos.y}))));
                const Colour ca = unpack(a.col), cb = unpack(b.col), cc = unpack(c.col);
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const float px = x + 0.5f, py = y + 0.5f;
                        // Dividing by the signed area makes the weights positive inside for either
                        // winding, and they sum to 1. With corners (0,0), (4,0), (0,4), the first
                        // pixel's centre (0.5, 0.5) gets 0.75, 0.125 and 0.125.
                        float wa = edge(b.pos, c.pos, px, py) / area;
                        float wb = edge(c.pos, a.pos, px, py) / area;
                        float wc = edge(a.pos, b.pos, px, py) / area;
                        if (wa < 0 || wb < 0 || wc < 0) {
                            continue;
                        }
                        const float u = wa * a.uv.x + wb * b.uv.x + wc * c.uv.x;
                        const float v = wa * a.uv.y + wb * b.uv.y + wc * c.uv.y;
                        const Colour t = sample(u, v);
                        const float alpha = (wa * ca.a + wb * cb.a + wc * cc.a) * t.a;
                        float* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
                        // Moves the stored colour towards the new one by alpha: 0.2 under 1.0 at
                        // alpha 0.5 becomes 0.6.
                        p[0] += ((wa * ca.r + wb * cb.r + wc * cc.r) * t.r - p[0]) * alpha;
                        p[1] += ((wa * ca.g + wb * cb.g + wc * cc.g) * t.g - p[1]) * alpha;
                        p[2] += ((wa * ca.b + wb * cb.b + wc * cc.b) * t.b - p[2]) * alpha;
                    }
                }
            }
        }
    }

    for (size_t i = 0, j = 0; i < pixels.size(); i += 3, j += 4) {
        for (int k = 0; k < 3; ++k) {
            // Adding 0.5 before the cast rounds to nearest, so 0.5 becomes 128; the clamp keeps
            // 1.0 at 255.
            image.rgba[j + k] =
                static_cast<std::uint8_t>(std::clamp(pixels[i + k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        image.rgba[j + 3] = 255;
    }
    return image;
}

std::string writePng(const Image& image, const std::filesystem::path& path) {
    // Encoded in memory: stb's own file writing takes narrow paths, which Windows reads in its
    // ANSI code page.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the row stride in bytes; rows are packed without padding. A result of 0
    // means encoding failed, and the function returns before touching the file.
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        return "cannot write " + pathText(path) + ": the image cannot be encoded";
    }
    return writeWholeFile(path, png, FileContents::Bytes);
}

}  // namespace emu
