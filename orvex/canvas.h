// The drawing surface objects paint on. The DOS back-end draws on the
// graphics screen in numbered colours, the Windows back-end through a pen
// device context; tests record the lines.
//
// Every canvas draws with a viewport (extents, perspective, highest colour).
// A canvas made without one uses the process-wide viewport, as the DOS
// programs and the Pascal units expect; a canvas given its own keeps it to
// itself, so that windows of different sizes can draw in one process,
// interleaved or each on its own thread.
#pragma once

#include "hdr3d.h"
#include "project3.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace orvex {

/// Which ink show and hide use: the object's colour (DOS) or the black stock
/// pen (Windows) to show; colour 0 or the white stock pen to hide.
enum class Ink { Show, Hide };

/// Tells the viewports that cached screen points belong to apart: which
/// viewport (0 is the process-wide one) and its extents. The perspective
/// switch is left out on purpose: an object keeps the points it projected
/// until it changes, whatever the switch says meanwhile.
struct ViewportKey {
    std::uint64_t viewportId = 0;
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;

    friend bool operator==(const ViewportKey&, const ViewportKey&) = default;
};

/// The key of the process-wide viewport as it stands.
inline ViewportKey processViewportKey()
{
    return {0, projectionSettings().maxX, projectionSettings().maxY};
}

class Canvas {
public:
    /// Draws with the process-wide viewport, read afresh at every paint.
    Canvas() = default;
    /// Draws with a viewport of its own; what changes it (the script's
    /// perspective switch, a window that was resized) stays with this canvas.
    explicit Canvas(const Viewport& viewport) : m_own(viewport), m_id(nextViewportId()) {}
    /// A copy is a surface of its own: its viewport starts equal but apart.
    Canvas(const Canvas& other) : m_own(other.m_own), m_id(other.m_own ? nextViewportId() : 0) {}
    Canvas& operator=(const Canvas& other)
    {
        if (this != &other) setViewport(other.m_own);
        return *this;
    }
    virtual ~Canvas() = default;

    /// The viewport painting projects onto.
    Viewport& viewport() { return m_own ? *m_own : projectionSettings(); }
    const Viewport& viewport() const { return m_own ? *m_own : projectionSettings(); }
    /// Gives the canvas a viewport of its own, or with nullopt the
    /// process-wide one back. Objects painted here before project afresh.
    void setViewport(const std::optional<Viewport>& viewport)
    {
        m_own = viewport;
        m_id = viewport ? nextViewportId() : 0;
    }
    /// Whose screen points an object may reuse on this canvas.
    ViewportKey viewportKey() const { return {m_id, viewport().maxX, viewport().maxY}; }

    /// Draws one line in the current ink. The DOS screen draws both end points;
    /// a device context leaves the end point out.
    virtual void drawLine(screenPoint from, screenPoint to) = 0;

    /// Makes the ink current for show or hide and returns what restoreInk
    /// needs to undo it. objectColour is the object's own colour number.
    virtual int selectInk(Ink ink, int objectColour) = 0;
    /// Undoes selectInk where the platform expects it (the device context gets
    /// its pen back); the DOS screen keeps the colour show or hide set.
    virtual void restoreInk(int token) = 0;

private:
    static std::uint64_t nextViewportId()
    {
        static std::atomic<std::uint64_t> lastId{0};
        return ++lastId;
    }

    std::optional<Viewport> m_own;
    std::uint64_t m_id = 0;
};

/// Selects an ink for the lifetime of the guard.
class InkSelection {
public:
    InkSelection(Canvas& canvas, Ink ink, int objectColour)
        : m_canvas(canvas), m_token(canvas.selectInk(ink, objectColour))
    {
    }
    InkSelection(const InkSelection&) = delete;
    InkSelection& operator=(const InkSelection&) = delete;
    ~InkSelection() { m_canvas.restoreInk(m_token); }

private:
    Canvas& m_canvas;
    int m_token;
};

}  // namespace orvex
