// What a run tells its renamer beside the renames: the whole plan once
// before the first rename, and that the renames are to be written through
// to the volume before any message says the run (or its undo) is over.
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Lines = std::vector<std::string>;

struct Journey {
    const char* name;
    bool letters;
    int fail_at;       // 1-based rename that fails; 0: none
    int refuse_plan;   // the error number the plan is refused with; 0: taken
    bool undo;         // 元に戻す after the run
    int undo_fail_at;  // 1-based rename of the undo that fails; 0: none
    Lines log;         // what the renamers were told, messages among them
};

void PrintTo(const Journey& j, std::ostream* out) {
    *out << j.name;
}

class RunDurability : public ::testing::TestWithParam<Journey>, public ModelFixture {};

TEST_P(RunDurability, PlanFirstAndDurableBeforeEachClosingMessage) {
    const Journey& j = GetParam();
    fs.add("/home/user", {"b.txt", "a.txt", "c.txt"});
    model.maindisp_Load();
    pick({"c.txt", "a.txt", "b.txt"});
    model.user_edits_text(ControlId::Text2, "n");
    if (j.letters) model.user_chooses_option(ControlId::Option2);
    // Every message but the question before a run goes into the log.
    dialogs.on_show = [&](const Message& m) {
        if (m.buttons == Buttons::Ok) fs.log.push_back("message " + m.text);
    };
    fs.refuse_plan = j.refuse_plan;
    if (j.fail_at) fs.fail_at[j.fail_at] = 61;
    model.user_clicks(ControlId::Command4);
    if (j.undo) {
        fs.log.emplace_back("undo");
        fs.fail_at.clear();
        if (j.undo_fail_at) fs.fail_at[fs.rename_count + j.undo_fail_at] = 58;
        model.user_clicks(ControlId::modosu);
    }
    EXPECT_EQ(fs.log, j.log);
}

const char* kPlanNumbers = "plan c.txt>n01.TXT a.txt>n02.TXT b.txt>n03.TXT";
const char* kDone = "message 変換が終了しました。";

INSTANTIATE_TEST_SUITE_P(
    Journeys, RunDurability,
    ::testing::Values(
        Journey{"numbers",
                false,
                0,
                0,
                false,
                0,
                {kPlanNumbers, "rename c.txt>n01.TXT", "rename a.txt>n02.TXT",
                 "rename b.txt>n03.TXT", "durable", kDone}},
        Journey{"letters",
                true,
                0,
                0,
                false,
                0,
                {"plan c.txt>naaa.TXT a.txt>naab.TXT b.txt>naac.TXT", "rename c.txt>naaa.TXT",
                 "rename a.txt>naab.TXT", "rename b.txt>naac.TXT", "durable", kDone}},
        Journey{"a failed rename",
                false,
                2,
                0,
                false,
                0,
                {kPlanNumbers, "rename c.txt>n01.TXT", "durable", "message error 61"}},
        Journey{"a refused plan renames nothing",
                true,
                0,
                28,
                false,
                0,
                {"plan c.txt>naaa.TXT a.txt>naab.TXT b.txt>naac.TXT", "message error 28"}},
        Journey{
            "an undo",
            false,
            0,
            0,
            true,
            0,
            {kPlanNumbers, "rename c.txt>n01.TXT", "rename a.txt>n02.TXT", "rename b.txt>n03.TXT",
             "durable", kDone, "undo", "plan n03.TXT>b.txt n02.TXT>a.txt n01.TXT>c.txt",
             "rename n03.TXT>b.txt", "rename n02.TXT>a.txt", "rename n01.TXT>c.txt", "durable"}},
        Journey{
            "an undo that fails",
            false,
            0,
            0,
            true,
            2,
            {kPlanNumbers, "rename c.txt>n01.TXT", "rename a.txt>n02.TXT", "rename b.txt>n03.TXT",
             "durable", kDone, "undo", "plan n03.TXT>b.txt n02.TXT>a.txt n01.TXT>c.txt",
             "rename n03.TXT>b.txt", "durable", "message error 58"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace kronabel::testing
