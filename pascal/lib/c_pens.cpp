// Pens of Windows-flavour programs and the device contexts they are selected
// into. A pen belongs to the process, as the framework's pens do, while the
// gdi layer's pens belong to one context: each context gets its own copy of
// a process pen the first time the pen is selected into it.
#include "orvex_pascal.h"
#include "c_boundary.h"
#include "handle_registry.h"
#include "paint_context.h"
#include "program_resources.h"

#include "orvex/project3.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>

namespace {

using orvex::gdi::Rgb;
using orvex::gdi::StockPen;

// Stock pens have fixed numbers below kFirstPen, so created pens, numbered upward from 16, never
// collide with them or with 0.
constexpr OrvGdiObject kWhiteStockPen = 1;
constexpr OrvGdiObject kBlackStockPen = 2;
constexpr OrvGdiObject kFirstPen = 16;

// Maps each process pen's number to its colour. next only grows, so a deleted pen's number is
// never handed out again.
struct PenTable {
    std::map<OrvGdiObject, Rgb> pens;
    OrvGdiObject next = kFirstPen;
};

PenTable& penTable()
{
    static PenTable table;
    return table;
}

// Holds every device context alive in a paint handler, so select and delete can check a handle and
// reach each context's copies.
orvex::pascal::HandleRegistry<OrvDc>& liveContexts()
{
    static orvex::pascal::HandleRegistry<OrvDc> contexts;
    return contexts;
}

bool isStock(OrvGdiObject object) { return object == kWhiteStockPen || object == kBlackStockPen; }

// The context's own pen for a process pen; kNoPen for an unknown one.
orvex::gdi::PenHandle localPen(OrvDc& dc, OrvGdiObject object)
{
    if (object == kWhiteStockPen) return dc.context.stockPen(StockPen::White);
    if (object == kBlackStockPen) return dc.context.stockPen(StockPen::Black);
    const auto pen = penTable().pens.find(object);
    if (pen == penTable().pens.end()) return orvex::gdi::kNoPen;
    // A context makes its copy on first selection and reuses it afterwards, so selecting the pen
    // again creates no new pen.
    const auto copy = dc.copies.find(object);
    if (copy != dc.copies.end()) return copy->second;
    const orvex::gdi::PenHandle made = dc.context.createPen(pen->second);
    dc.copies.emplace(object, made);
    return made;
}

}  // namespace

namespace orvex::pascal {

PaintContext::PaintContext(gdi::RgbImage& image) : m_dc(std::make_unique<OrvDc>(image))
{
    // A new context starts with the black stock pen, which the first orv_gdi_select_object reports
    // as previous.
    m_dc->selected = kBlackStockPen;
    liveContexts().add(m_dc.get());
}

PaintContext::~PaintContext() { liveContexts().remove(m_dc.get()); }

OrvDc* liveContext(OrvDc* dc) { return liveContexts().live(dc); }

}  // namespace orvex::pascal

extern "C" {

int32_t orv_set_extents(int32_t maxX, int32_t maxY, int32_t maxColor)
{
    auto& settings = orvex::projectionSettings();
    // Values are clamped to the 16-bit range rather than wrapped, so 40000 becomes 32767.
    settings.maxX = static_cast<std::int16_t>(std::clamp<int32_t>(maxX, INT16_MIN, INT16_MAX));
    settings.maxY = static_cast<std::int16_t>(std::clamp<int32_t>(maxY, INT16_MIN, INT16_MAX));
    settings.maxColor = static_cast<std::int16_t>(std::clamp<int32_t>(maxColor, INT16_MIN, INT16_MAX));
    return ORV_OK;
}

OrvGdiObject orv_gdi_stock_object(int32_t index)
{
    switch (index) {
    case ORV_WHITE_PEN:
        return kWhiteStockPen;
    case ORV_BLACK_PEN:
        return kBlackStockPen;
    default:
        // Any other index gives 0, which no pen number uses.
        return 0;
    }
}

int32_t orv_gdi_create_pen(int32_t /*style*/, int32_t /*width*/, uint32_t colour, OrvGdiObject* pen)
{
    if (pen == nullptr) return ORV_NO_OBJECT;
    *pen = 0;
    return orvex::pascal::guarded([&] {
        PenTable& table = penTable();
        // The low byte is red, the next green and the next blue, so 0x00FF8040 gives red 0x40,
        // green 0x80 and blue 0xFF. Style and width are ignored.
        const Rgb rgb{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                      static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
        // If the insertion throws, *pen stays 0 and guarded turns bad_alloc into ORV_NO_MEMORY.
        // next advances only after the insertion succeeds.
        table.pens.emplace(table.next, rgb);
        *pen = table.next++;
        return int32_t{ORV_OK};
    });
}

int32_t orv_gdi_select_object(OrvDc* dc, OrvGdiObject object, OrvGdiObject* previous)
{
    if (previous == nullptr) return ORV_NO_OBJECT;
    *previous = 0;
    OrvDc* live = orvex::pascal::liveContext(dc);
    if (live == nullptr) return ORV_NO_OBJECT;
    return orvex::pascal::guarded([&] {
        // An unknown pen returns before anything is selected, which leaves *previous at 0 and the
        // selection unchanged.
        const orvex::gdi::PenHandle pen = localPen(*live, object);
        if (pen == orvex::gdi::kNoPen) return int32_t{ORV_NO_OBJECT};
        live->context.selectPen(pen);
        *previous = live->selected;
        live->selected = object;
        return int32_t{ORV_OK};
    });
}

int32_t orv_gdi_delete_object(OrvGdiObject object)
{
    if (isStock(object)) return 1;
    PenTable& table = penTable();
    if (!table.pens.contains(object)) return 0;
    // A pen still selected in any live context is refused with 0. Checking all contexts before
    // deleting anything keeps the refusal all-or-nothing.
    for (OrvDc* dc : liveContexts()) {
        if (dc->selected == object) return 0;
    }
    for (OrvDc* dc : liveContexts()) {
        const auto copy = dc->copies.find(object);
        if (copy == dc->copies.end()) continue;
        dc->context.deletePen(copy->second);
        dc->copies.erase(copy);
    }
    // The number leaves the table only after every context's copy has been released.
    table.pens.erase(object);
    return 1;
}

int32_t orv_gdi_pen_count(void) { return static_cast<int32_t>(penTable().pens.size()); }

OrvResource orv_load_menu(const char* name, int32_t nameLength)
{
    // A null name or a length of 0 or less is looked up as empty text.
    return orvex::pascal::menuHandle(orvex::pascal::textOf(name, nameLength));
}

OrvResource orv_load_icon(const char* name, int32_t nameLength)
{
    return orvex::pascal::iconHandle(orvex::pascal::textOf(name, nameLength));
}

OrvResource orv_load_cursor(const char* name, int32_t nameLength)
{
    return orvex::pascal::cursorHandle(orvex::pascal::textOf(name, nameLength));
}

}  // extern "C"
