// A canvas that remembers what was drawn, for tests and for hosts that
// replay a picture.
#pragma once

#include "orvex/canvas.h"

#include <vector>

namespace orvex {

class RecordingCanvas : public Canvas {
public:
    struct Line {
        screenPoint from;
        screenPoint to;
        int colour;
        friend bool operator==(const Line&, const Line&) = default;
    };

    /// Records with the process-wide viewport.
    RecordingCanvas() = default;
    /// Records with a viewport of its own.
    explicit RecordingCanvas(const Viewport& viewport) : Canvas(viewport) {}

    void drawLine(screenPoint from, screenPoint to) override { m_lines.push_back({from, to, m_colour}); }
    /// Behaves like the DOS screen: the ink stays set after show or hide.
    int selectInk(Ink ink, int objectColour) override
    {
        m_colour = ink == Ink::Show ? objectColour : 0;
        return 0;
    }
    void restoreInk(int) override {}

    void setColour(int colour) { m_colour = colour; }
    int colour() const { return m_colour; }
    const std::vector<Line>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    int m_colour = 15;
};

}  // namespace orvex
