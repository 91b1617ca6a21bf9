// The drawing surface objects paint on. The DOS back-end draws on the
// graphics screen in numbered colours, the Windows back-end through a pen
// device context; tests record the lines.
#pragma once

#include "hdr3d.h"

namespace orvex {

/// Which ink show and hide use: the object's colour (DOS) or the black stock
/// pen (Windows) to show; colour 0 or the white stock pen to hide.
enum class Ink { Show, Hide };

class Canvas {
public:
    virtual ~Canvas() = default;

    /// Draws one line in the current ink. The DOS screen draws both end points;
    /// a device context leaves the end point out.
    virtual void drawLine(screenPoint from, screenPoint to) = 0;

    /// Makes the ink current for show or hide and returns what restoreInk
    /// needs to undo it. objectColour is the object's own colour number.
    virtual int selectInk(Ink ink, int objectColour) = 0;
    /// Undoes selectInk where the platform expects it (the device context gets
    /// its pen back); the DOS screen keeps the colour show or hide set.
    virtual void restoreInk(int token) = 0;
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
