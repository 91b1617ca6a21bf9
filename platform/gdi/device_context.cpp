// The pen device context: pens in a table keyed by handle, lines through the
// shared rasteriser with the end point left out.
#include "device_context.h"

namespace orvex::gdi {
namespace {

constexpr PenHandle kBlackPen = 1;
constexpr PenHandle kWhitePen = 2;
// Created handles start above the stock ones and only increase, so a deleted handle is not given
// out again.
constexpr PenHandle kFirstCreatedPen = 16;

}  // namespace

DeviceContext::DeviceContext(RgbImage& image)
    : m_image(image), m_pens{{kBlackPen, Rgb{0, 0, 0}}, {kWhitePen, Rgb{255, 255, 255}}}, m_nextPen(kFirstCreatedPen),
      m_selected(kBlackPen)
{
}

PenHandle DeviceContext::stockPen(StockPen pen) const { return pen == StockPen::Black ? kBlackPen : kWhitePen; }

PenHandle DeviceContext::createPen(Rgb colour)
{
    const PenHandle handle = m_nextPen++;
    m_pens.emplace(handle, colour);
    return handle;
}

bool DeviceContext::deletePen(PenHandle pen)
{
    // Refusing the selected pen keeps m_penColour belonging to a pen that still exists.
    if (pen == kBlackPen || pen == kWhitePen || pen == m_selected) {
        return false;
    }
    return m_pens.erase(pen) == 1;
}

PenHandle DeviceContext::selectPen(PenHandle pen)
{
    const auto found = m_pens.find(pen);
    if (found == m_pens.end()) {
        return kNoPen;
    }
    const PenHandle previous = m_selected;
    m_selected = pen;
    // The colour is cached here, so lineTo draws without looking up the table.
    m_penColour = found->second;
    return previous;
}

void DeviceContext::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void DeviceContext::lineTo(int x, int y)
{
    // Leaving out the end point means a run of lineTo calls does not draw each shared corner
    // twice.
    m_image.line(m_x, m_y, x, y, m_penColour, raster::EndPoint::LeftOut);
    m_x = x;
    m_y = y;
}

}  // namespace orvex::gdi
