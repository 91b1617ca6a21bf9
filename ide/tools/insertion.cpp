// Insertion texts.
#include "insertion.h"

namespace orvex::ide {

InsertionRecord& InsertionRecords::of(InsertionKind kind)
{
    switch (kind) {
    case InsertionKind::Move:
        return move;
    case InsertionKind::Scale:
        return scale;
    case InsertionKind::Rotate:
        return rotate;
    }
    // Reached only for a value outside the enumeration, which then falls back to the move record.
    return move;
}

QString insertionText(InsertionKind kind, const InsertionRecord& record)
{
    // Any kind other than Move and Scale is taken as Rotate.
    const QChar command = kind == InsertionKind::Move ? u'm' : kind == InsertionKind::Scale ? u's' : u'r';
    // When several flags are set, x wins over y; when none is set, z is used.
    const QChar axis = record.x ? u'x' : record.y ? u'y' : u'z';
    return QStringLiteral(" ") + command + axis + record.value + QStringLiteral(" ");
}

QString paintInsertionText() { return QStringLiteral(" p "); }

}  // namespace orvex::ide
