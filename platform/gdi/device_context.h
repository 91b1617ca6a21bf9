// A small pen-based device context that rasterises into an RGB image: stock
// and solid pens, select and delete, move-to and line-to.
#pragma once

#include "platform/raster/rgb_image.h"

#include <map>

namespace orvex::gdi {

// The device context draws into raster images; their names are at hand here
// as they are for every user of the context.
using raster::Rgb;
using raster::RgbImage;

/// A handle to a pen. 0 is no pen; the stock pens have fixed handles.
using PenHandle = int;
inline constexpr PenHandle kNoPen = 0;

enum class StockPen { Black, White };

/// Draws into an image it does not own. A new context holds the black stock pen
/// and its current position is (0, 0).
class DeviceContext {
public:
    explicit DeviceContext(RgbImage& image);

    /// The stock pens always exist and are never deleted.
    PenHandle stockPen(StockPen pen) const;
    /// A solid pen of width 1; the caller deletes it when done.
    PenHandle createPen(Rgb colour);
    /// Deletes a pen made by createPen. Stock pens, the selected pen and
    /// unknown handles are refused (false).
    bool deletePen(PenHandle pen);
    /// Makes pen current and returns the one it replaces; an unknown handle
    /// changes nothing and gives kNoPen.
    PenHandle selectPen(PenHandle pen);
    PenHandle selectedPen() const { return m_selected; }

    void moveTo(int x, int y);
    /// A line from the current position to (x, y) with the selected pen; the
    /// end point itself is not drawn (so equal points draw nothing), and it
    /// becomes the current position. Clipped to the image.
    void lineTo(int x, int y);

    RgbImage& image() { return m_image; }

private:
    RgbImage& m_image;
    std::map<PenHandle, Rgb> m_pens;
    PenHandle m_nextPen;
    PenHandle m_selected;
    Rgb m_penColour{0, 0, 0};  ///< the selected pen's, looked up once per selection
    int m_x = 0;
    int m_y = 0;
};

}  // namespace orvex::gdi
