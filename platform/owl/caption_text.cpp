// Cutting captions in front of the file's own name.
#include "platform/owl/caption_text.h"

namespace orvex::owl {

namespace {

// The most of `text` that fits with the mark in its middle; a longer end
// than start, so that an extension stays.
QString cutMiddle(const QString& text, int width, const TextMeasure& measure)
{
    for (qsizetype kept = text.size() - 1; kept >= 0; --kept) {
        const qsizetype start = kept / 2;
        const QString cut = text.left(start) + kCutMark + text.right(kept - start);
        if (measure(cut) <= width) return cut;
    }
    return {};
}

}  // namespace

QString cutCaption(const QString& caption, int width, const TextMeasure& measure)
{
    if (measure(caption) <= width) return caption;
    const qsizetype slash = std::max(caption.lastIndexOf(u'/'), caption.lastIndexOf(u'\\'));
    if (slash < 0) return cutMiddle(caption, width, measure);
    const QString name = caption.mid(slash);  // with its separator, so the cut reads as a folder
    for (qsizetype kept = slash - 1; kept >= 0; --kept) {
        const QString cut = caption.left(kept) + kCutMark + name;
        if (measure(cut) <= width) return cut;
    }
    return cutMiddle(caption.mid(slash + 1), width, measure);
}

}  // namespace orvex::owl
