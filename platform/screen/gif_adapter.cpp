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
// The pictures kept on the way are compared and copied only inside the
// boxes where they may differ, which grow from what the screen says it drew
// since the last present: a paint touches a small part of the screen. Only
// the one waiting is kept whole; the one held and the one the decoder shows
// are kept inside those boxes. The frames' pixels are compressed here, the
// codes handed to giflib as they are.
#include "gif_codes.h"
#include "graph_result.h"
#include "keyed_rows.h"
#include "large_page_buffer.h"
#include "platform/raster/palette.h"
#include "screen_adapter.h"

#include "platform/dos/replacing_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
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
constexpr std::size_t kPictureSize = std::size_t{kScreenWidth} * kScreenHeight;

// The recording's pictures and a frame's pixels, each in a whole picture's
// room of one buffer.
enum Room : std::size_t { kPendingRoom, kHeldRoom, kShownRoom, kFrameRoom, kKeyedRoom, kRooms };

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
bool sameIn(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, const PixelBox& box)
{
    for (int y = box.top; !box.empty() && y <= box.bottom; ++y) {
        const std::size_t at = offsetOf(box.left, y);
        if (std::memcmp(a.data() + at, b.data() + at, widthOf(box)) != 0) return false;
    }
    return true;
}

// Copies the box of one picture into the other.
void copyIn(std::span<std::uint8_t> to, std::span<const std::uint8_t> from, const PixelBox& box)
{
    for (int y = box.top; !box.empty() && y <= box.bottom; ++y) {
        const std::size_t at = offsetOf(box.left, y);
        std::memcpy(to.data() + at, from.data() + at, widthOf(box));
    }
}

// A picture kept only inside the box where it may differ from another,
// which holds it elsewhere. The recording keeps one whole picture, the one
// waiting; the held one and the one the decoder shows are kept this way.
// Their pixels lie where they lie in a whole picture, in room of that size,
// so that growing the box copies only what the box did not hold yet.
struct BoxedPixels {
    PixelBox box;
    std::uint8_t* room = nullptr;  // a whole picture's room, holding the picture inside the box

    // The row's pixels from the box's left edge.
    const std::uint8_t* row(int y) const { return room + offsetOf(box.left, y); }

    void clear() { box = {}; }

    // Grows the box to hold the area too, taking the new pixels from the
    // picture that agrees with the kept one outside the box.
    void widen(std::span<const std::uint8_t> picture, const PixelBox& area)
    {
        PixelBox wider = box;
        wider.include(area);
        if (wider == box) {
            return;
        }
        const std::span<std::uint8_t> whole{room, kPictureSize};
        if (box.empty()) {
            copyIn(whole, picture, wider);
        } else {
            // The strips around the box: above, below, left and right of it.
            copyIn(whole, picture, {wider.left, wider.top, wider.right, box.top - 1});
            copyIn(whole, picture, {wider.left, box.bottom + 1, wider.right, wider.bottom});
            copyIn(whole, picture, {wider.left, box.top, box.left - 1, box.bottom});
            copyIn(whole, picture, {box.right + 1, box.top, wider.right, box.bottom});
        }
        box = wider;
    }

    // True when the kept pixels are those of the picture.
    bool sameAs(std::span<const std::uint8_t> picture) const { return sameIn({room, kPictureSize}, picture, box); }
};

bool sameEight(const std::uint8_t* a, const std::uint8_t* b)
{
    std::uint64_t first;
    std::uint64_t second;
    std::memcpy(&first, a, sizeof first);
    std::memcpy(&second, b, sizeof second);
    return first == second;
}

// The smallest rectangle holding every pixel in which a picture (whose row
// from the box's left edge afterRow gives) differs from the kept one, when
// they can differ only inside its box; width 0 when they are equal.
template <typename AfterRow> Rectangle changedRectangle(const BoxedPixels& before, AfterRow afterRow)
{
    const PixelBox& within = before.box;
    if (within.empty()) {
        return {};
    }
    const std::size_t width = widthOf(within);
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
        // Eight pixels at a time while they agree, then one by one.
        int x = 0;
        while (x + 8 <= left && sameEight(a + x, b + x)) x += 8;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = static_cast<int>(width) - 1;
        while (x - 8 >= right && sameEight(a + x - 7, b + x - 7)) x -= 8;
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
            takeFirstPicture(picture);
            m_pendingStart = hundredths(time);
            return;
        }
        if (sameIn(picture, pending(), touched)) {
            return;
        }
        if (hundredths(time) - m_pendingStart < kShortestDelay) {
            bringPending(picture, touched);
            return;
        }
        settle(m_pendingStart);
        bringPending(picture, touched);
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
            bringPending(frame.pixels(), frame.touched());
        } else {
            takeFirstPicture(frame.pixels());
            m_pendingStart = hundredths(m_lastTime);
        }
        settle(m_pendingStart);
        if (m_held) {
            writeFrame(kFinalDelay);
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
        BoxedPixels apart;  // where it differs from the pending picture
        int start = 0;      // hundredths
    };

    std::uint8_t* room(Room which) { return m_rooms->bytes().data() + which * kPictureSize; }

    // The whole picture kept, from the first present on.
    void takeFirstPicture(const std::vector<std::uint8_t>& picture)
    {
        if (!m_rooms) {
            m_rooms.emplace(kRooms * kPictureSize);
            m_shown.room = room(kShownRoom);
        }
        std::memcpy(room(kPendingRoom), picture.data(), std::min(picture.size(), kPictureSize));
        m_pending = true;
    }

    std::span<const std::uint8_t> pending() { return {room(kPendingRoom), kPictureSize}; }

    // The pending picture takes the picture's pixels in the area; the held
    // one keeps its own there first.
    void bringPending(const std::vector<std::uint8_t>& picture, const PixelBox& area)
    {
        if (m_held) {
            m_held->apart.widen(pending(), area);
        }
        copyIn({room(kPendingRoom), kPictureSize}, picture, area);
    }

    // The held picture's pixels of a row from left on, width of them.
    const std::uint8_t* heldRow(int y, int left, std::size_t width)
    {
        const std::uint8_t* const pending = room(kPendingRoom) + offsetOf(left, y);
        const PixelBox& box = m_held->apart.box;
        const int right = left + static_cast<int>(width) - 1;
        if (box.empty() || y < box.top || y > box.bottom || right < box.left || left > box.right) {
            return pending;
        }
        m_row.assign(pending, pending + width);
        const int from = std::max(left, box.left);
        const int to = std::min(right, box.right);
        std::memcpy(m_row.data() + (from - left), m_held->apart.row(y) + (from - box.left),
                    static_cast<std::size_t>(to - from + 1));
        return m_row.data();
    }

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
    // held frame's delay is now known and it is written, and the pending
    // picture is held.
    void settle(int start)
    {
        if (m_held && m_held->apart.sameAs(pending())) {
            m_held->apart.clear();
            return;
        }
        if (m_held) {
            writeFrame(start - m_held->start);
            // The decoder shows the old held picture, which differs from the
            // new one where it differed from the pending one.
            std::swap(m_shown, m_held->apart);
            m_held->apart.clear();
            m_held->start = start;
            return;
        }
        // The held picture's room is the one the shown picture does not use.
        m_held = HeldFrame{{{}, m_shown.room == room(kShownRoom) ? room(kHeldRoom) : room(kShownRoom)}, start};
    }

    // Writes the rectangle in which the picture differs from what the
    // decoder shows, to be kept for delay hundredths.
    void writeFrame(int delay)
    {
        if (m_failed) {
            return;
        }
        Rectangle changed{0, 0, kScreenWidth, kScreenHeight};
        if (m_shownKnown) {
            changed =
                changedRectangle(m_shown, [&](int y) { return heldRow(y, m_shown.box.left, widthOf(m_shown.box)); });
            if (changed.width == 0) {
                return;
            }
        }
        gatherHeld(changed);
        const bool keyed = m_shownKnown && fillKeyed(changed);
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
            encodePixels(keyed, changed);
            written = writePixels();
        }
        if (!written) {
            m_failed = true;
            return;
        }
        // The decoder now shows the held picture.
        m_shownKnown = true;
        m_shown.clear();
    }

    // Compresses the frame's pixels: the keyed form, or the held picture's
    // pixels as they are.
    void encodePixels(bool keyed, const Rectangle& changed)
    {
        const ColorMapObject* palette = m_gif->Image.ColorMap != nullptr ? m_gif->Image.ColorMap : m_gif->SColorMap;
        m_codes.clear();
        m_codeWriter.encode(framePixels(changed, keyed ? kKeyedRoom : kFrameRoom), palette->BitsPerPixel, m_codes);
    }

    // Puts the held picture's pixels of the rectangle together once, for
    // the count of its runs, its keyed form and its compression.
    void gatherHeld(const Rectangle& changed)
    {
        const auto width = static_cast<std::size_t>(changed.width);
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            std::memcpy(frameRow(changed, kFrameRoom, y), heldRow(y, changed.left, width), width);
        }
    }

    // A row of the frame's pixels, or of their keyed form.
    std::uint8_t* frameRow(const Rectangle& changed, Room which, int y)
    {
        return room(which) + static_cast<std::size_t>(y - changed.top) * static_cast<std::size_t>(changed.width);
    }

    std::span<const std::uint8_t> framePixels(const Rectangle& changed, Room which)
    {
        return {room(which), static_cast<std::size_t>(changed.width) * static_cast<std::size_t>(changed.height)};
    }

    // The frame's pixels, compressed here and handed to giflib a sub-block
    // at a time, after the image descriptor giflib wrote with the code size.
    bool writePixels()
    {
        const GifByteType* subBlock = m_codes.data();
        const GifByteType* const end = subBlock + m_codes.size();
        bool written = EGifPutCode(m_gif, 0, subBlock) == GIF_OK;
        for (subBlock += *subBlock + 1; written && subBlock != end; subBlock += *subBlock + 1) {
            written = EGifPutCodeNext(m_gif, subBlock) == GIF_OK;
        }
        return written && EGifPutCodeNext(m_gif, nullptr) == GIF_OK;
    }

    // Fills the keyed form of the rectangle, where a pixel that did not
    // change is sent as whichever of its colour and the key carries on the
    // run before it. True when the keyed form is the better.
    bool fillKeyed(const Rectangle& changed)
    {
        const auto width = static_cast<std::size_t>(changed.width);
        GifPixelType last = kUnchanged;
        const std::span<const std::uint8_t> frame = framePixels(changed, kFrameRoom);
        const std::size_t plainRuns = runsIn(frame.data(), frame.size(), last);
        // Keyed codes are a bit longer (5 bits to start, not 4) and the
        // frame carries a palette of its own: it must save a third. Its runs
        // only grow row by row, so the count stops once it cannot.
        KeyedRows rows(kUnchanged, false);
        const int shownLeft = changed.left - m_shown.box.left;
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            rows.add(frameRow(changed, kFrameRoom, y), m_shown.row(y) + shownLeft, width,
                     frameRow(changed, kKeyedRoom, y));
            if (rows.keyedRuns() * 3 >= plainRuns * 2) {
                return false;
            }
        }
        return true;
    }

    void reset()
    {
        m_pending = false;
        m_held.reset();
        m_shown.clear();
        m_shownKnown = false;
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
    std::optional<LargePageBuffer> m_rooms;  // from the first present on
    bool m_pending = false;                  // true when the picture waiting for its delay to reach the shortest is known
    int m_pendingStart = 0;
    std::optional<HeldFrame> m_held;    // final picture whose delay is not yet known
    BoxedPixels m_shown;                // what the decoder shows, where it may differ from the held picture
    bool m_shownKnown = false;          // false until the first frame is written
    std::vector<std::uint8_t> m_row;    // a held row put together
    GifCodeWriter m_codeWriter;
    std::vector<GifByteType> m_codes;  // a frame's compressed pixels in sub-blocks
};

}  // namespace

std::unique_ptr<ScreenAdapter> makeGifAdapter(const std::string& path) { return std::make_unique<GifAdapter>(path); }

}  // namespace orvex::screen
