// The recording adapter: every present becomes a frame of an animated GIF,
// written through giflib into a temporary file next to the target and
// renamed over it when graphics close (a device or a pipe is written
// directly, a link is written through).
//
// A frame holds only the rectangle that changed since the frame before it
// (the decoder keeps the rest), in the screen's 16 colours. Inside it,
// pixels that did not change may be sent transparent instead (a "keyed"
// frame, with a palette of its own that has room for the key), so that a
// few new lines over a busy picture cost little more than their own pixels;
// a frame is keyed only when that makes its runs of equal pixels clearly
// fewer, since the key costs every code a bit. Viewers slow
// frames shorter than 2 hundredths down to 10, so a present that comes
// sooner replaces the picture waiting to be written instead of adding a
// frame. A frame is written only once the next different picture is known,
// because its delay comes before its pixels in the file.
//
// The pictures kept on the way (the one waiting, the one held, the one the
// decoder shows) are compared and copied only inside the boxes where they
// may differ, which grow from what the screen says it drew since the last
// present: a paint touches a small part of the screen.
#include "gif_codes.h"
#include "graph_result.h"
#include "keyed_rows.h"
#include "platform/raster/palette.h"
#include "screen_adapter.h"

#include "platform/dos/replacing_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace orvex::screen {
namespace {

constexpr int kShortestDelay = 2;     // hundredths of a second
constexpr int kLongestDelay = 65535;  // what the delay field holds
constexpr int kFinalDelay = 200;      // the last picture stays 2 seconds
constexpr int kColourResolution = 8;  // bits per primary of the palette
constexpr int kPaletteSize = 16;
constexpr int kKeyedPaletteSize = 32;    // a power of two with room for the key
constexpr GifPixelType kUnchanged = 16;  // the transparent index of keyed frames

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

using raster::PixelBox;

std::size_t offsetOf(int x, int y) { return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x); }

std::size_t widthOf(const PixelBox& box) { return static_cast<std::size_t>(box.right - box.left + 1); }

// True when the two pictures agree inside the box.
bool sameIn(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, const PixelBox& box)
{
    for (int y = box.top; !box.empty() && y <= box.bottom; ++y) {
        const std::size_t at = offsetOf(box.left, y);
        if (std::memcmp(a.data() + at, b.data() + at, widthOf(box)) != 0) return false;
    }
    return true;
}

// Copies the box of one picture into the other.
void copyIn(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from, const PixelBox& box)
{
    for (int y = box.top; !box.empty() && y <= box.bottom; ++y) {
        const std::size_t at = offsetOf(box.left, y);
        std::memcpy(to.data() + at, from.data() + at, widthOf(box));
    }
}

// What the decoder shows after the frames written so far, kept only inside
// the box where it may differ from the held picture: outside it the two
// agree. A third whole picture would cost more to bring into memory than
// the frames cost to write.
struct ShownPixels {
    bool known = false;  // false until the first frame is written
    PixelBox box;
    std::vector<std::uint8_t> pixels;  // the box's rows

    // The row's pixels from the box's left edge.
    const std::uint8_t* row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y - box.top) * widthOf(box);
    }

    // The picture agrees with the shown one outside the box; its pixels
    // inside are kept.
    void keep(const std::vector<std::uint8_t>& picture, const PixelBox& where)
    {
        box = where;
        pixels.resize(where.empty() ? 0 : widthOf(where) * static_cast<std::size_t>(where.bottom - where.top + 1));
        for (int y = where.top; !where.empty() && y <= where.bottom; ++y) {
            const std::size_t at = offsetOf(where.left, y);
            std::memcpy(pixels.data() + static_cast<std::size_t>(y - where.top) * widthOf(where), picture.data() + at,
                        widthOf(where));
        }
    }
};

// The smallest rectangle holding every pixel in which the picture differs
// from the shown one, which can differ only inside the shown box; width 0
// when they are equal.
Rectangle changedRectangle(const ShownPixels& before, const std::vector<std::uint8_t>& after)
{
    const PixelBox& within = before.box;
    if (within.empty()) {
        return {};
    }
    const std::size_t width = widthOf(within);
    const auto afterRow = [&](int y) { return after.data() + offsetOf(within.left, y); };
    const auto sameRow = [&](int y) { return std::memcmp(before.row(y), afterRow(y), width) == 0; };
    int top = within.top;
    while (top <= within.bottom && sameRow(top)) {
        ++top;
    }
    if (top > within.bottom) {
        return {};
    }
    int bottom = within.bottom;
    while (sameRow(bottom)) {
        --bottom;
    }
    // Columns counted from the box's left edge.
    int left = static_cast<int>(width);
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = afterRow(y);
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = static_cast<int>(width) - 1;
        while (x > right && a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    return {within.left + left, top, right - left + 1, bottom - top + 1};
}

// Hundredths of a second since graphics started, rounded, so that rounding
// errors do not add up over a long recording.
int hundredths(std::chrono::microseconds time) { return static_cast<int>((time.count() + 5'000) / 10'000); }

class GifAdapter : public ScreenAdapter {
public:
    explicit GifAdapter(std::string path) : m_path(std::move(path)) {}
    ~GifAdapter() override { abandon(); }

    // The file is created at the start so that a name that cannot be
    // written stops the program before it draws, not silently at its end.
    // Coming back from text mode carries on with the same recording.
    int open(std::string& detail) override
    {
        if (m_gif != nullptr) {
            return grOk;
        }
        m_file.emplace();
        if (const dos::ReplaceResult opened = m_file->openPath(m_path); !opened.ok()) {
            m_file.reset();
            detail = "cannot create " + m_path + ": " + std::strerror(opened.systemError);
            return grIOerror;
        }
        int error = 0;
        m_gif = EGifOpen(this, onWrite, &error);
        if (m_gif == nullptr || !writeHeader()) {
            detail = "cannot write " + m_path + ": " + failureText(error);
            abandon();
            return grIOerror;
        }
        return grOk;
    }

    void present(const FrameBuffer& frame) override { presentAt(frame, m_lastTime); }

    void presentAt(const FrameBuffer& frame, std::chrono::microseconds time) override
    {
        m_lastTime = time;
        if (m_gif == nullptr || m_failed) {
            return;
        }
        // The waiting picture is the one presented last: the new one can
        // differ from it only where the screen drew since.
        const std::vector<std::uint8_t>& picture = frame.pixels();
        const PixelBox touched = frame.touched();
        if (!m_pending) {
            m_pending = picture;
            m_pendingStart = hundredths(time);
            return;
        }
        if (sameIn(picture, *m_pending, touched)) {
            return;
        }
        if (hundredths(time) - m_pendingStart < kShortestDelay) {
            copyIn(*m_pending, picture, touched);
            m_pendingVsHeld.include(touched);
            return;
        }
        PixelBox stale = settle(m_pendingStart);
        stale.include(touched);
        copyIn(*m_pending, picture, stale);
        m_pendingVsHeld.include(touched);
        m_pendingStart = hundredths(time);
    }

    void leaveGraphics() override {}

    int close(const FrameBuffer& frame, std::string& detail) override
    {
        if (m_gif == nullptr) {
            return grOk;
        }
        // The picture at the end may hold paints no present showed.
        if (m_pending) {
            copyIn(*m_pending, frame.pixels(), frame.touched());
            m_pendingVsHeld.include(frame.touched());
        } else {
            m_pending = frame.pixels();
            m_pendingStart = hundredths(m_lastTime);
        }
        settle(m_pendingStart);
        if (m_held) {
            writeFrame(m_held->picture, kFinalDelay);
        }
        int error = 0;
        const bool closed = EGifCloseFile(m_gif, &error) == GIF_OK;
        m_gif = nullptr;
        const bool flushed = flushBuffer();
        const bool encoded = !m_failed && closed;
        std::string reason;
        if (!encoded && flushed) {
            // giflib gave up without a failed write: the file must not stand.
            reason = failureText(error);
        } else if (const dos::ReplaceResult committed = m_file->commit(); !committed.ok()) {
            reason = std::strerror(committed.systemError);
        }
        m_file.reset();
        reset();
        if (!reason.empty()) {
            detail = "cannot write " + m_path + ": " + reason;
            return grIOerror;
        }
        return grOk;
    }

    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    bool recordsTime() const override { return true; }
    bool comparesPictures() const override { return true; }
    InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override { return InputState::Running; }

private:
    struct HeldFrame {
        std::vector<std::uint8_t> picture;
        int start = 0;  // hundredths
    };

    // giflib hands over a few hundred bytes at a time; they are gathered
    // into large writes.
    static int onWrite(GifFileType* gif, const GifByteType* data, int length)
    {
        auto* self = static_cast<GifAdapter*>(gif->UserData);
        self->m_buffer.insert(self->m_buffer.end(), data, data + length);
        if (self->m_buffer.size() >= kBufferSize && !self->flushBuffer()) {
            return 0;
        }
        return length;
    }

    // False once a write has failed; the file says why at its commit.
    bool flushBuffer()
    {
        const bool written = m_file->write(std::as_bytes(std::span(m_buffer)));
        m_buffer.clear();
        return written;
    }

    std::string failureText(int error) const
    {
        const char* text = GifErrorString(error != 0 ? error : (m_gif != nullptr ? m_gif->Error : 0));
        return text != nullptr ? text : "write failed";
    }

    // Screen size, the palette, and the loop-forever block viewers look for
    // right after the palette.
    // The screen's colours, then black up to size entries.
    static ColorMapObject* makePalette(int size)
    {
        GifColorType colours[kKeyedPaletteSize] = {};
        for (std::size_t i = 0; i < raster::kScreenPalette.size(); ++i) {
            const raster::Rgb& entry = raster::kScreenPalette[i];
            colours[i] = {entry.red, entry.green, entry.blue};
        }
        return GifMakeMapObject(size, colours);
    }

    bool writeHeader()
    {
        ColorMapObject* palette = makePalette(kPaletteSize);
        if (palette == nullptr) {
            return false;
        }
        EGifSetGifVersion(m_gif, true);
        const bool described =
            EGifPutScreenDesc(m_gif, kScreenWidth, kScreenHeight, kColourResolution, 0, palette) == GIF_OK;
        GifFreeMapObject(palette);
        static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoopForever[] = {1, 0, 0};  // sub-block 1, loop count 0
        return described && EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, sizeof kApplication, kApplication) == GIF_OK &&
               EGifPutExtensionBlock(m_gif, sizeof kLoopForever, kLoopForever) == GIF_OK &&
               EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }

    // The pending picture, which began at start, is final. A picture equal
    // to the held one only makes the held frame last longer; otherwise the
    // held frame's delay is now known and it is written. The pending
    // picture's storage then holds the old held picture: the box returned
    // holds where it differs from the picture that was pending.
    PixelBox settle(int start)
    {
        if (m_held && sameIn(m_held->picture, *m_pending, m_pendingVsHeld)) {
            m_pendingVsHeld = {};
            return {};
        }
        if (m_held) {
            writeFrame(m_held->picture, start - m_held->start);
            m_held->picture.swap(*m_pending);
            m_held->start = start;
            const PixelBox stale = m_pendingVsHeld;
            // The decoder shows the old held picture, now in the pending
            // one's storage until the caller brings it up to date.
            m_shown.keep(*m_pending, stale);
            m_pendingVsHeld = {};
            return stale;
        }
        m_held = HeldFrame{*m_pending, start};
        m_pendingVsHeld = {};
        return {};
    }

    // Writes the rectangle in which the picture differs from what the
    // decoder shows, to be kept for delay hundredths.
    void writeFrame(const std::vector<std::uint8_t>& picture, int delay)
    {
        if (m_failed) {
            return;
        }
        Rectangle changed{0, 0, kScreenWidth, kScreenHeight};
        if (m_shown.known) {
            changed = changedRectangle(m_shown, picture);
            if (changed.width == 0) {
                return;
            }
        }
        const bool keyed = m_shown.known && fillKeyed(picture, changed);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = std::clamp(delay, kShortestDelay, kLongestDelay);
        control.TransparentColor = keyed ? kUnchanged : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        ColorMapObject* palette = keyed ? makePalette(kKeyedPaletteSize) : nullptr;
        // giflib keeps a copy of a frame's own palette and forgets it, without
        // freeing it, when the next frame has none; it is let go here first.
        if (!keyed && m_gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(m_gif->Image.ColorMap);
            m_gif->Image.ColorMap = nullptr;
        }
        bool written =
            (!keyed || palette != nullptr) &&
            EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
            EGifPutImageDesc(m_gif, changed.left, changed.top, changed.width, changed.height, false, palette) == GIF_OK;
        GifFreeMapObject(palette);
        if (written) {
            written = writePixels(keyed ? std::span<const GifPixelType>(m_keyed) : plainPixels(picture, changed));
        }
        if (!written) {
            m_failed = true;
            return;
        }
        // The decoder now shows the held picture.
        m_shown.known = true;
        m_shown.keep(picture, {});
    }

    // The frame's pixels, compressed here and handed to giflib a sub-block
    // at a time, after the image descriptor giflib wrote with the code size.
    bool writePixels(std::span<const GifPixelType> block)
    {
        const ColorMapObject* palette = m_gif->Image.ColorMap != nullptr ? m_gif->Image.ColorMap : m_gif->SColorMap;
        m_codes.clear();
        m_codeWriter.encode(block, palette->BitsPerPixel, m_codes);
        const GifByteType* subBlock = m_codes.data();
        const GifByteType* const end = subBlock + m_codes.size();
        bool written = EGifPutCode(m_gif, palette->BitsPerPixel, subBlock) == GIF_OK;
        for (subBlock += *subBlock + 1; written && subBlock != end; subBlock += *subBlock + 1) {
            written = EGifPutCodeNext(m_gif, subBlock) == GIF_OK;
        }
        return written && EGifPutCodeNext(m_gif, nullptr) == GIF_OK;
    }

    // The rectangle's pixels as they are: rows as wide as the screen are
    // already in order in the picture.
    std::span<const GifPixelType> plainPixels(const std::vector<std::uint8_t>& picture, const Rectangle& changed)
    {
        const std::size_t size = static_cast<std::size_t>(changed.width) * static_cast<std::size_t>(changed.height);
        if (changed.width == kScreenWidth) {
            return {picture.data() + offsetOf(0, changed.top), size};
        }
        m_plain.resize(size);
        GifPixelType* out = m_plain.data();
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            const auto row = picture.begin() + static_cast<std::ptrdiff_t>(offsetOf(changed.left, y));
            out = std::copy(row, row + changed.width, out);
        }
        return m_plain;
    }

    // Fills the keyed form of the rectangle, where a pixel that did not
    // change is sent as whichever of its colour and the key carries on the
    // run before it. True when the keyed form is the better.
    bool fillKeyed(const std::vector<std::uint8_t>& picture, const Rectangle& changed)
    {
        const auto width = static_cast<std::size_t>(changed.width);
        m_keyed.resize(width * static_cast<std::size_t>(changed.height));
        KeyedRows rows(kUnchanged);
        const int shownLeft = changed.left - m_shown.box.left;
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            rows.add(picture.data() + offsetOf(changed.left, y), m_shown.row(y) + shownLeft, width,
                     m_keyed.data() + static_cast<std::size_t>(y - changed.top) * width);
        }
        const std::size_t plainRuns = rows.plainRuns();
        const std::size_t keyedRuns = rows.keyedRuns();
        // Keyed codes are a bit longer (5 bits to start, not 4) and the
        // frame carries a palette of its own: it must save a third.
        return keyedRuns * 3 < plainRuns * 2;
    }

    void reset()
    {
        m_pending.reset();
        m_held.reset();
        m_shown = {};
        m_pendingVsHeld = {};
        m_failed = false;
        m_buffer.clear();
        m_lastTime = {};
    }

    // Leaves no temporary file behind when the adapter goes without a close.
    void abandon()
    {
        if (m_gif != nullptr) {
            int error = 0;
            EGifCloseFile(m_gif, &error);
            m_gif = nullptr;
        }
        m_file.reset();  // takes its temporary file with it
        reset();
    }

    static constexpr std::size_t kBufferSize = 16 * 1024;

    std::string m_path;
    std::optional<dos::ReplacingFile> m_file;  // from open to close
    std::vector<GifByteType> m_buffer;         // bytes not yet handed to the file
    GifFileType* m_gif = nullptr;
    bool m_failed = false;
    std::chrono::microseconds m_lastTime{};
    std::optional<std::vector<std::uint8_t>> m_pending;  // the picture waiting for its delay to reach the shortest
    int m_pendingStart = 0;
    std::optional<HeldFrame> m_held;    // final picture whose delay is not yet known
    PixelBox m_pendingVsHeld;           // where the pending picture may differ from the held one
    ShownPixels m_shown;                // what the decoder shows, where it may differ from the held picture
    std::vector<GifPixelType> m_plain;  // the frame's rectangle as it is
    std::vector<GifPixelType> m_keyed;  // the same with unchanged pixels sent transparent
    GifCodeWriter m_codeWriter;
    std::vector<GifByteType> m_codes;  // a frame's compressed pixels in sub-blocks
};

}  // namespace

std::unique_ptr<ScreenAdapter> makeGifAdapter(const std::string& path) { return std::make_unique<GifAdapter>(path); }

}  // namespace orvex::screen
