// The script commands the tool palette inserts: paint, and move, scale and
// rotate with the axis and value last chosen in their dialogs.
#pragma once

#include <QString>

namespace orvex::ide {

enum class InsertionKind { Move, Scale, Rotate };

/// The radio buttons' states and the value text of one insertion dialog.
struct InsertionRecord {
    bool x = true;
    bool y = false;
    bool z = false;
    QString value;
};

/// The three records, kept for the whole run and shared by every editor. The
/// frame owns one; each run of the IDE starts from the defaults.
struct InsertionRecords {
    InsertionRecord move{true, false, false, QStringLiteral("0.0")};
    InsertionRecord scale{true, false, false, QStringLiteral("1.0")};
    InsertionRecord rotate{false, false, true, QStringLiteral("0.0")};

    InsertionRecord& of(InsertionKind kind);
    void reset() { *this = InsertionRecords{}; }
};

/// The most characters the value field takes.
inline constexpr int kInsertionValueLength = 15;

/// Blank, command letter, axis letter, value as typed, blank: " mx0.0 ". The
/// axis is x when x is checked, else y when y is, else z.
QString insertionText(InsertionKind kind, const InsertionRecord& record);

/// The paint command the palette's first button inserts.
QString paintInsertionText();

}  // namespace orvex::ide
