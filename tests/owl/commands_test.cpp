// Handler tables and accelerator lookup.
#include "platform/owl/commands.h"

#include <gtest/gtest.h>

using namespace orvex::owl;

// Dispatch returns true only when a handler is set for that id, so Save As finds nothing. Setting
// an empty function removes the handler, and a later dispatch of the same id returns false.
TEST(CommandHandlers, DispatchRunsOnlyTheIdsHandler)
{
    CommandHandlers handlers;
    int saves = 0;
    handlers.set(cm::kFileSave, [&] { ++saves; });
    EXPECT_TRUE(handlers.dispatch(cm::kFileSave));
    EXPECT_FALSE(handlers.dispatch(cm::kFileSaveAs));
    EXPECT_EQ(saves, 1);
    handlers.set(cm::kFileSave, {});
    EXPECT_FALSE(handlers.dispatch(cm::kFileSave));
}

// The handler empties its own entry while it runs. The first dispatch still reports true, the
// second finds no handler, and runs stays at 1.
TEST(CommandHandlers, HandlerMayReplaceItselfWhileRunning)
{
    CommandHandlers handlers;
    int runs = 0;
    handlers.set(1, [&] {
        ++runs;
        handlers.set(1, {});
    });
    EXPECT_TRUE(handlers.dispatch(1));
    EXPECT_FALSE(handlers.dispatch(1));
    EXPECT_EQ(runs, 1);
}

// Lookup matches the modifiers exactly, except that Qt::KeypadModifier is dropped first. Keypad
// Delete finds the plain Delete entry, Shift+Delete has its own entry, and Ctrl+Delete, which is
// not in the table, gives no id.
TEST(Accelerators, KeysMatchExactlyButIgnoreTheKeypad)
{
    Accelerators table;
    table.add(QKeyCombination(Qt::NoModifier, Qt::Key_Delete), cm::kEditDelete);
    table.add(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), cm::kEditCut);
    const struct {
        const char* name;
        QKeyCombination key;
        std::optional<int> id;
    } kCases[] = {
        {"plain Delete", QKeyCombination(Qt::NoModifier, Qt::Key_Delete), cm::kEditDelete},
        {"Shift+Delete is another command", QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), cm::kEditCut},
        {"keypad Delete", QKeyCombination(Qt::KeypadModifier, Qt::Key_Delete), cm::kEditDelete},
        {"Ctrl+Delete not in the table", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), std::nullopt},
        {"another key", QKeyCombination(Qt::NoModifier, Qt::Key_A), std::nullopt},
    };
    for (const auto& c : kCases) {
        // SCOPED_TRACE puts the case name into any failure reported inside this loop body.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.lookup(c.key), c.id);
    }
}
