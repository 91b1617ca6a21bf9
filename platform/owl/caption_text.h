// Cutting a window's caption to the room it has. Editors are captioned with
// whole paths, and a cut at the end leaves several minimised editors all
// showing the start of one long folder; the file's own name is what tells
// them apart, so the cut goes into the folders in front of it.
#pragma once

#include <QString>

#include <functional>

namespace orvex::owl {

/// How wide a text is drawn, in the unit of the width asked for.
using TextMeasure = std::function<int(const QString&)>;

/// The marker that stands for what was cut out.
inline constexpr QChar kCutMark = QChar(0x2026);

/// `caption` as it fits into `width`: whole when it fits; otherwise the
/// file's own name (after the last '/' or '\\') whole behind as much of the
/// start of the folders as fits, with the mark between; when not even the
/// name fits, the name cut in its middle, so that its start and its
/// extension show. Empty when not even the mark fits.
QString cutCaption(const QString& caption, int width, const TextMeasure& measure);

}  // namespace orvex::owl
