// The recording's code writer on the frames it really compresses: orn plays
// the demo sample (and orvdemo its choreography) into a GIF once, the file
// is read back into each frame's pixels and code size (what the recording
// handed the writer), and the frames are compressed again by the writer
// and, in the same run, by giflib's own encoder a line at a time. Processor
// time of this thread, medians; the writer's codes are checked against the
// file's first.
#include "support/child_process.h"

#include "platform/screen/gif_codes.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One frame as the recording holds it: the raster and palette size come from giflib's full read in
// record, and the coded data from a second, lower-level pass in readCodes.
struct Frame {
    int width = 0;
    int height = 0;
    int codeSize = 0;  // the bits per pixel of the frame's palette
    std::vector<std::uint8_t> pixels;
    // Each sub-block is kept with its leading length byte, so the writer's output can be compared
    // with it byte for byte.
    std::vector<std::uint8_t> codes;  // the sub-blocks the recording wrote
};

// The frames in file order; pixels is the sum of width times height over all of them, the amount
// each counter below divides by.
struct Recording {
    std::vector<Frame> frames;
    std::size_t pixels = 0;
    std::string error;  // empty when the frames are there
};

// The sub-blocks of every frame's data, as the file holds them.
bool readCodes(const fs::path& file, std::vector<Frame>& frames)
{
    // A second pass over the file, because DGifSlurp decodes the image data and keeps none of the
    // compressed sub-blocks.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) return false;
    std::size_t frame = 0;
    bool read = true;
    // Records are read until the terminator; image descriptors are matched to frames by order, and
    // extensions are read to their end and dropped so the next record type can be read.
    for (GifRecordType type = UNDEFINED_RECORD_TYPE; read && type != TERMINATE_RECORD_TYPE;) {
        read = DGifGetRecordType(gif, &type) == GIF_OK;
        if (!read) break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            // The frame index is checked against the slurped frames before its codes are filled.
            read = DGifGetImageDesc(gif) == GIF_OK && frame < frames.size();
            int codeSize = 0;
            GifByteType* block = nullptr;
            read = read && DGifGetCode(gif, &codeSize, &block) == GIF_OK;
            std::vector<std::uint8_t>& codes = frames[frame++].codes;
            while (read && block != nullptr) {
                // giflib hands each sub-block with its length in the first byte, so block[0] + 1
                // bytes are copied.
                codes.insert(codes.end(), block, block + block[0] + 1);
                read = DGifGetCodeNext(gif, &block) == GIF_OK;
            }
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            read = DGifGetExtension(gif, &code, &block) == GIF_OK;
            while (read && block != nullptr) read = DGifGetExtensionNext(gif, &block) == GIF_OK;
        }
    }
    DGifCloseFile(gif, &error);
    // True only when the whole file read without error and it held exactly as many images as the
    // first pass found.
    return read && frame == frames.size();
}

// Runs the program in the built samples' folder with ORVEX_SCREEN pointing at a GIF file, then
// reads that file twice: once for pixels, once for codes. Any failure leaves frames partial and
// sets error, which the benchmarks check before use.
Recording record(const std::vector<std::string>& command)
{
    Recording recording;
    const fs::path file = fs::temp_directory_path() / "orvex-bench-codes.gif";
    const orvex::test::ChildRun run =
        orvex::test::runChild(command, ORVEX_EXAMPLES_BUILD, {{"ORVEX_SCREEN", "gif:" + file.string()}});
    // A failing child is reported with its error output; the file is not read.
    if (run.exitCode != 0) {
        recording.error = "the recorded program failed: " + run.errors;
        return recording;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        recording.error = "the recording does not read back";
    } else {
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // A frame's own palette is preferred to the screen's; its bits per pixel become the
            // frame's code size.
            const ColorMapObject* palette = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            Frame frame{image.ImageDesc.Width, image.ImageDesc.Height, palette->BitsPerPixel, {}, {}};
            frame.pixels.assign(image.RasterBits,
                                image.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
            recording.pixels += frame.pixels.size();
            recording.frames.push_back(std::move(frame));
        }
    }
    if (gif != nullptr) DGifCloseFile(gif, &error);
    if (recording.error.empty() && !readCodes(file, recording.frames)) {
        recording.error = "the recording's codes do not read back";
    }
    // The temporary file is removed on every path that reaches here.
    fs::remove(file);
    return recording;
}

// Recorded on the first call only and then shared by BM_Frames and BM_WriterOnly, so each program
// runs once per benchmark process.
const Recording& demo()
{
    static const Recording recording = record({ORVEX_BIN "/orn", "demo"});
    return recording;
}

const Recording& orvdemo()
{
    static const Recording recording = record({ORVEX_BIN "/orvdemo"});
    return recording;
}

// Processor time of the calling thread, so time given to other threads or processes does not
// count.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Takes a copy so sorting leaves the caller's list alone; an even count averages the middle two,
// e.g. {1, 2, 3, 4} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// giflib's output callback: UserData is the vector given to EGifOpen, and returning length tells
// giflib every byte was taken.
int gatherBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// The frames through giflib's encoder, into one file in memory as the
// recording once wrote them; false when giflib refused a step.
bool encodeByLibrary(const std::vector<Frame>& frames, std::vector<std::uint8_t>& bytes,
                     std::vector<GifPixelType>& line)
{
    bytes.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, gatherBytes, &error);
    if (gif == nullptr) return false;
    // A 640 by 480 screen with a 16-entry global palette; a frame of code size 4 uses it, any
    // other gets its own palette of 1 << codeSize entries, e.g. 2 entries for code size 1.
    ColorMapObject* screenPalette = GifMakeMapObject(16, nullptr);
    bool written = screenPalette != nullptr && EGifPutScreenDesc(gif, 640, 480, 8, 0, screenPalette) == GIF_OK;
    GifFreeMapObject(screenPalette);
    for (const Frame& frame : frames) {
        ColorMapObject* palette = frame.codeSize == 4 ? nullptr : GifMakeMapObject(1 << frame.codeSize, nullptr);
        written = written && EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, palette) == GIF_OK;
        GifFreeMapObject(palette);
        for (int y = 0; written && y < frame.height; ++y) {
            const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
            line.assign(row, row + frame.width);  // giflib masks the line in place
            written = EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    }
    // The file is closed even after a refused step, so giflib frees its state each time.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

// The writer against the file's codes and against giflib, alternately.
// The recording, or null once the benchmark is skipped for want of it.
const Recording* recordingFor(benchmark::State& state, const Recording& (*recorded)())
{
    const Recording& recording = recorded();
    if (!recording.error.empty()) {
        state.SkipWithError(recording.error.c_str());
        return nullptr;
    }
    return &recording;
}

// Before any timing, every frame the writer encodes must equal the file's codes; a difference
// skips the benchmark. Each iteration then times the writer over all frames, the first frame
// alone, and giflib over the same frames.
void BM_Frames(benchmark::State& state, const Recording& (*recorded)())
{
    const Recording* const usable = recordingFor(state, recorded);
    if (usable == nullptr) return;
    const Recording& recording = *usable;
    orvex::screen::GifCodeWriter writer;
    std::vector<std::uint8_t> codes;
    for (const Frame& frame : recording.frames) {
        codes.clear();
        writer.encode(frame.pixels, frame.codeSize, codes);
        if (codes != frame.codes) {
            state.SkipWithError("the writer's codes differ from the recording's");
            return;
        }
    }
    std::vector<double> ours, first, library;
    std::vector<std::uint8_t> bytes;
    std::vector<GifPixelType> line;
    for (auto _ : state) {
        double start = threadSeconds();
        double afterFirst = start;
        for (const Frame& frame : recording.frames) {
            codes.clear();
            writer.encode(frame.pixels, frame.codeSize, codes);
            benchmark::DoNotOptimize(codes.data());
            // The first frame's time is taken apart from the rest, since the later frames' rate is
            // derived from the difference.
            if (&frame == &recording.frames.front()) afterFirst = threadSeconds();
        }
        const double end = threadSeconds();
        ours.push_back(end - start);
        first.push_back(afterFirst - start);
        start = threadSeconds();
        if (!encodeByLibrary(recording.frames, bytes, line)) {
            state.SkipWithError("giflib refused the frames");
            return;
        }
        library.push_back(threadSeconds() - start);
    }
    const double pixels = static_cast<double>(recording.pixels);
    const double firstPixels = static_cast<double>(recording.frames.front().pixels.size());
    state.counters["frames"] = static_cast<double>(recording.frames.size());
    state.counters["pixels"] = pixels;
    state.counters["writer_ms"] = median(ours) * 1e3;
    state.counters["writer_Mpx_per_s"] = pixels / median(ours) * 1e-6;
    state.counters["first_frame_ms"] = median(first) * 1e3;
    state.counters["first_frame_Mpx_per_s"] = firstPixels / median(first) * 1e-6;
    // The later frames' rate from medians: with 3,000,000 pixels, a first frame of 300,000, a
    // writer median of 30 ms and a first-frame median of 5 ms, 2,700,000 pixels over 25 ms gives
    // 108 Mpx/s.
    state.counters["others_Mpx_per_s"] = (pixels - firstPixels) / (median(ours) - median(first)) * 1e-6;
    state.counters["giflib_ms"] = median(library) * 1e3;
    state.counters["giflib_Mpx_per_s"] = pixels / median(library) * 1e-6;
    // Above 1 when the writer took less processor time than giflib.
    state.counters["giflib/writer"] = median(library) / median(ours);
}
// Fixed, odd iteration counts, so each median is one measured value rather than an average of two.
BENCHMARK_CAPTURE(BM_Frames, demo, demo)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK_CAPTURE(BM_Frames, orvdemo, orvdemo)->Unit(benchmark::kMillisecond)->Iterations(11);

// The writer alone, for profiles.
void BM_WriterOnly(benchmark::State& state, const Recording& (*recorded)())
{
    const Recording* const usable = recordingFor(state, recorded);
    if (usable == nullptr) return;
    const Recording& recording = *usable;
    orvex::screen::GifCodeWriter writer;
    std::vector<std::uint8_t> codes;
    for (auto _ : state) {
        for (const Frame& frame : recording.frames) {
            codes.clear();
            writer.encode(frame.pixels, frame.codeSize, codes);
            benchmark::DoNotOptimize(codes.data());
        }
    }
    // Pixels per iteration times iterations, which the library turns into pixels per second.
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(recording.pixels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_WriterOnly, demo, demo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriterOnly, orvdemo, orvdemo)->Unit(benchmark::kMillisecond);

}  // namespace
