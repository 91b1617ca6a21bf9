// Decodes the GIF recordings of the graphics screen with giflib, so that
// tests compare whole pictures and delays rather than file bytes.
#pragma once

#include "platform/screen/screen_frame.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orvex::test {

struct Recording {
    std::vector<std::vector<std::uint8_t>> pictures;  ///< the whole screen after each frame
    std::vector<int> delays;                          ///< hundredths of a second
    bool loopsForever = false;
    int transparentFrames = 0;  ///< frames through which the picture before shows
};

// Decodes a GIF the way a viewer does: each frame's rectangle is laid over
// the picture before it, which shows through the transparent pixels.
inline std::optional<Recording> decodeGif(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return std::nullopt;
    if (DGifSlurp(gif) != GIF_OK || gif->SWidth != screen::kScreenWidth || gif->SHeight != screen::kScreenHeight) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    Recording recording;
    // giflib keeps the blocks before the first frame with that frame.
    const int count = gif->ImageCount > 0 ? gif->SavedImages[0].ExtensionBlockCount : 0;
    const ExtensionBlock* blocks = gif->ImageCount > 0 ? gif->SavedImages[0].ExtensionBlocks : nullptr;
    for (int e = 0; e + 1 < count; ++e) {
        const ExtensionBlock& block = blocks[e];
        const ExtensionBlock& data = blocks[e + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1) {
            recording.loopsForever = data.Bytes[1] == 0 && data.Bytes[2] == 0;
        }
    }
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(screen::kScreenWidth) * screen::kScreenHeight, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        if (control.TransparentColor != NO_TRANSPARENT_COLOR) ++recording.transparentFrames;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const GifByteType pixel = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
                if (pixel == control.TransparentColor) continue;  // the picture before shows through
                canvas[static_cast<std::size_t>(desc.Top + y) * screen::kScreenWidth + desc.Left + x] = pixel;
            }
        }
        recording.pictures.push_back(canvas);
        recording.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return recording;
}

}  // namespace orvex::test
