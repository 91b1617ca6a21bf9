// The DOS demo: a pyramid turned and slid through a fixed choreography, each
// step painted in a random colour without erasing.
#pragma once

#include "orvex/rt_obj.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace orvex::demos {

/// Exit codes of orvdemo.
inline constexpr int kExitDemoDone = 0;
inline constexpr int kExitDemoError = 1;

/// The object file the demo plays, looked for in the current directory.
inline constexpr const char* kDemoObjectFile = "pyr.3D2";
/// Where the banner goes and what it says.
inline constexpr int kBannerX = 80;
inline constexpr int kBannerY = 10;
inline constexpr std::string_view kBanner = "Orvex demo program - wireframes in motion, by the Orvex developers";

/// What the demo asks of the DOS graphics layer and keyboard.
class DemoScreen {
public:
    virtual ~DemoScreen() = default;
    virtual int maxColor() = 0;
    virtual void setColor(int colour) = 0;
    virtual void outTextXY(int x, int y, std::string_view text) = 0;
    /// The object's DOS paint in the current colour.
    virtual void paint(baseObject& object) = 0;
    virtual void restoreCrtMode() = 0;
    /// Reads one key and throws it away.
    virtual void readKey() = 0;
    virtual void closeGraph() = 0;
};

/// The process's graphics screen, as the DOS back-end draws on it.
class ProcessDemoScreen : public DemoScreen {
public:
    int maxColor() override;
    void setColor(int colour) override;
    void outTextXY(int x, int y, std::string_view text) override;
    void paint(baseObject& object) override;
    void restoreCrtMode() override;
    void readKey() override;
    void closeGraph() override;
};

/// Pseudo-random colours 1..maxColor, uniform, from the same start every
/// run, so two runs paint the same picture.
class ColourGenerator {
public:
    static constexpr std::uint32_t kStart = 0x0DE3005Bu;

    explicit ColourGenerator(std::uint32_t start = kStart) : m_state(start == 0 ? kStart : start) {}
    /// The next colour in 1..maxColor; maxColor below 1 gives 1.
    int next(int maxColor);

private:
    std::uint32_t m_state;
};

/// Runs the demo after the graphics start-up: banner, load, choreography,
/// key, close. Messages go to out. The exit code is the result.
int runOrvdemo(DemoScreen& screen, std::ostream& out, const std::string& objectFile = kDemoObjectFile);

/// The number of paints of the whole choreography.
int choreographyPaintCount();

}  // namespace orvex::demos
