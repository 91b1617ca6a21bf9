// The device contexts window back-ends hand to paint handlers, over the pen
// device context of the gdi layer, and the process-wide pens selected into
// them.
#pragma once

#include "orvex_pascal.h"
#include "platform/gdi/device_context.h"

#include <map>
#include <memory>

struct OrvDc {
    explicit OrvDc(orvex::gdi::RgbImage& image) : context(image) {}

    orvex::gdi::DeviceContext context;
    /// The context's own copy of each process pen selected into it so far.
    std::map<OrvGdiObject, orvex::gdi::PenHandle> copies;
    /// The process pen selected now; a new context holds the black stock pen.
    OrvGdiObject selected = 0;
};

namespace orvex::pascal {

/// A device context drawing into image while it lives; its handle is
/// refused by every entry once it is gone.
class PaintContext {
public:
    explicit PaintContext(gdi::RgbImage& image);
    ~PaintContext();
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    OrvDc* handle() { return m_dc.get(); }

private:
    std::unique_ptr<OrvDc> m_dc;
};

/// The context behind a handle, or null when it is not live.
OrvDc* liveContext(OrvDc* dc);

}  // namespace orvex::pascal
