/*
 * Runs ui::guarded over four kinds of work and checks three things: its return value, the error
 * box it shows and whether its follow-up runs. A program Exception and a std::runtime_error are
 * shown behind the message prefix and run the follow-up. EAbort ends the work with no box and no
 * follow-up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "fixtures/CaseName.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "platform/Exception.h"
#include "platform/ui/Guarded.h"

namespace {

// One outcome: the work to run, whether guarded reports it finished, the full expected box text
// and whether the follow-up runs.
struct GuardCase {
    const char* name;
    std::function<void()> work;
    bool finished;
    const char* shownText;  // null: no box
    bool followUpRuns;
};

class GuardedTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedTest, ShowsAFailureSwallowsAnAbortAndSaysWhetherTheWorkFinished) {
    const GuardCase& c = GetParam();
    ScriptedDialogsScope dialogs;
    bool followedUp = false;
    EXPECT_EQ(ui::guarded(
                  c.work, [&] { followedUp = true; }, QStringLiteral("Ошибка: ")),
              c.finished);
    if (c.shownText) {
        ASSERT_EQ(dialogs->shown().size(), 1u);
        // The caption is "Ошибка", while the text carries the whole prefix in front of the
        // message.
        EXPECT_EQ(dialogs->last()->caption, "Ошибка");
        EXPECT_EQ(dialogs->last()->text, QString::fromUtf8(c.shownText));
    } else {
        EXPECT_TRUE(dialogs->shown().empty());
    }
    EXPECT_EQ(followedUp, c.followUpRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, GuardedTest,
    ::testing::Values(GuardCase{"work done", [] {}, true, nullptr, false},
                      GuardCase{"program failure", [] { throw Exception(QStringLiteral("Нет товара")); },
                                false, "Ошибка: Нет товара", true},
                      GuardCase{"silent abort", [] { throw EAbort(); }, false, nullptr, false},
                      GuardCase{"library failure", [] { throw std::runtime_error("disk full"); }, false,
                                "Ошибка: disk full", true}),
    CaseName());

}  // namespace
