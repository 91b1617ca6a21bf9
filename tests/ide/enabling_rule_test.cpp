// The enabling rule: when it switches the commands, and that it tells every
// observer about every command each time.
#include "ide/enabling_rule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using orvex::ide::EnablingRule;

namespace {

// Logs applications as "+" or "-" per command id, and counts.
struct Recorder {
    // Holds one token per observer call, "+id " or "-id ", so enabling ids 1 and 2 logs "+1 +2 ".
    // Tests clear it between steps.
    std::string log;
    // Every editor count reported to the count observer, in the order it was reported.
    std::vector<int> counts;
    void attach(EnablingRule& rule)
    {
        rule.addObserver([this](int id, bool enabled) { log += (enabled ? "+" : "-") + std::to_string(id) + " "; });
        rule.addCountObserver([this](int count) { counts.push_back(count); });
    }
};

}  // namespace

TEST(EnablingRule, SwitchesOnlyAtTheFirstOpeningAndTheLastClosing)
{
    // The frame is marked as existing before the recorder attaches, so anything setFrameExists
    // announces stays out of the log.
    EnablingRule rule({1, 2});
    rule.setFrameExists(true);
    Recorder recorder;
    recorder.attach(rule);
    const struct {
        const char* step;
        // A pointer to a member taking no arguments, called through .* in the loop.
        void (EnablingRule::*action)();
        const char* log;
        int count;
    } kSteps[] = {
        {"first editor enables all", &EnablingRule::editorOpened, "+1 +2 ", 1},
        {"second changes nothing", &EnablingRule::editorOpened, "", 2},
        {"closing one of two changes nothing", &EnablingRule::editorClosed, "", 1},
        {"closing the last disables all", &EnablingRule::editorClosed, "-1 -2 ", 0},
        {"a stray closing keeps the count at 0", &EnablingRule::editorClosed, "", 0},
    };
    // The count goes 0→1 (both enabled), 1→2 and 2→1 (silent), then 1→0 (both disabled). A further
    // close leaves it at 0 and logs nothing.
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        recorder.log.clear();
        (rule.*step.action)();
        EXPECT_EQ(recorder.log, step.log);
        EXPECT_EQ(rule.editorCount(), step.count);
        // A switched id is enabled exactly when the count is above zero.
        EXPECT_EQ(rule.isEnabled(1), step.count > 0);
    }
}

TEST(EnablingRule, DoesNothingWhileTheFrameDoesNotExist)
{
    // setFrameExists(true) is never called. The opening is still counted and reported to the count
    // observer, but no command observer hears of it.
    EnablingRule rule({7});
    Recorder recorder;
    recorder.attach(rule);
    rule.editorOpened();
    EXPECT_EQ(recorder.log, "");
    EXPECT_EQ(rule.editorCount(), 1);
    EXPECT_EQ(recorder.counts, std::vector<int>{1});
}

TEST(EnablingRule, RestoredCountAppliesTheRuleOnce)
{
    EnablingRule rule({3});
    rule.setFrameExists(true);
    Recorder recorder;
    recorder.attach(rule);
    // Jumping straight from 0 to 2 enables id 3 once. Returning to 0 disables it once, and each
    // jump reports its count once.
    rule.setEditorCount(2);
    EXPECT_EQ(recorder.log, "+3 ");
    rule.setEditorCount(0);
    EXPECT_EQ(recorder.log, "+3 -3 ");
    EXPECT_EQ(recorder.counts, (std::vector<int>{2, 0}));
    // Id 99 was not passed to the constructor, so its state ignores the count.
    EXPECT_TRUE(rule.isEnabled(99)) << "commands the rule does not switch stay enabled";
}

TEST(EnablingRule, GreysTheCommandsOfTheOtherKindOfDocument)
{
    // 1 acts on any editor, 2 on scripts, 3 on object sources.
    EnablingRule rule({1, 2, 3});
    // Id 1 gets no kind here, and the steps below show it following any open editor.
    rule.setDocuments(2, orvex::ide::Documents::Scripts);
    rule.setDocuments(3, orvex::ide::Documents::ObjectSources);
    rule.setFrameExists(true);
    Recorder recorder;
    recorder.attach(rule);
    const struct {
        const char* step;
        std::function<void()> action;
        const char* log;
    } kSteps[] = {
        {"a script editor opens", [&] { rule.editorOpened(); }, "+1 +2 -3 "},
        {"an object source becomes active", [&] { rule.setActiveDocument(orvex::ide::Documents::ObjectSources); },
         "+1 -2 +3 "},
        {"the same kind again changes nothing", [&] { rule.setActiveDocument(orvex::ide::Documents::ObjectSources); },
         ""},
        {"the last editor closes", [&] { rule.editorClosed(); }, "-1 -2 -3 "},
        {"a kind while no editor is open greys all", [&] { rule.setActiveDocument(orvex::ide::Documents::Scripts); },
         "-1 -2 -3 "},
    };
    // Whenever anything changes, all three ids are announced in constructor order. For example, an
    // object source becoming active gives "+1 -2 +3". With no editor open, every command is greyed
    // whatever kind is set, and the full list is still announced.
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        recorder.log.clear();
        step.action();
        EXPECT_EQ(recorder.log, step.log);
    }
}
