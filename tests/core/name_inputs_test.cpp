/*
 * Checks what the model does with text typed into the base name and start number boxes, and with
 * the choices that set the width of the numbers. Many tests fill Text3 and Text4 with marker texts
 * and then act, because an input that is handled empties that preview while an ignored one leaves
 * it. Accepted text reaches base_name or start_no; refused characters give one message and empty
 * the box, while text over the maximum length is dropped with no message. The later tests follow
 * the label, the checks and the enabled controls through the menu and the two options.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

struct NameInputsTest : ::testing::Test, ModelFixture {
    void SetUp() override { model.maindisp_Load(); }
    // A preview as a run leaves it after No.
    void show_preview() {
        model.set_text(ControlId::Text3, "first");
        model.set_text(ControlId::Text4, "last");
    }
};

struct Refused {
    std::string typed;
    std::string reported;
};

void PrintTo(const Refused& r, std::ostream* out) {
    *out << "typed \"" << r.typed << "\", refused \"" << r.reported << '"';
}

class RefusedInName : public NameInputsTest, public ::testing::WithParamInterface<Refused> {};

// One refused character throws away the entire text and the preview, not just itself.
TEST_P(RefusedInName, ReportsFirstRefusedCharacterOnceAndDiscardsAll) {
    show_preview();
    model.user_edits_text(ControlId::Text2, GetParam().typed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], Message{GetParam().reported + "  はファイル名としては使えません "});
    EXPECT_EQ(s().Text2.text, "");
    EXPECT_EQ(s().base_name, "");
    EXPECT_EQ(s().Text3.text, "");
    EXPECT_EQ(s().Text4.text, "");
}

// Position in the text decides which character is reported: a:b|c gives the colon and 写真|/ the
// bar. The test names carry the row as well as the code, because rows 3 and 6 both refuse code 58
// and would otherwise share a name.
INSTANTIATE_TEST_SUITE_P(EachCharacter, RefusedInName,
                         ::testing::Values(Refused{"ab'", "'"}, Refused{"ab/", "/"},
                                           Refused{"a\\b", "\\"}, Refused{":", ":"},
                                           Refused{"x|y", "|"}, Refused{"\"q", "\""},
                                           Refused{"a:b|c", ":"},    // pasted, two refused
                                           Refused{"写真|/", "|"}),  // after full-width text
                         [](const auto& info) {
                             // The refused character by its code, the row by its place.
                             return "row_" + std::to_string(info.index) + "_refuses_code_" +
                                    std::to_string(static_cast<int>(info.param.reported[0]));
                         });

TEST_F(NameInputsTest, AcceptsEveryOtherCharacter) {
    for (const std::string name : {"a*?<>", "  sp ", "写真　", "ＡＢ"}) {
        model.user_edits_text(ControlId::Text2, name);
        EXPECT_EQ(s().base_name, name);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NameInputsTest, BoxesRefuseTextsLongerThanTheirMaximum) {
    model.user_edits_text(ControlId::Text2, "写真写真写真写真");
    // Eight full-width characters fill the box; with a ninth character the edit is dropped and the
    // earlier text stays.
    model.user_edits_text(ControlId::Text2, "写真写真写真写真x");
    EXPECT_EQ(s().Text2.text, "写真写真写真写真");
    model.user_edits_text(ControlId::Text6, "12345");
    model.user_edits_text(ControlId::Text6, "123456");
    EXPECT_EQ(s().Text6.text, "12345");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NameInputsTest, StartNumberTakesHalfWidthDigitsOnly) {
    // One message however many characters are refused.
    for (const std::string bad : {"12a", "１", "-1", " 1", "1 ", "1a2b", "ab"}) {
        dialogs.shown.clear();
        // Filled again on each pass, because the pass before emptied it.
        show_preview();
        model.user_edits_text(ControlId::Text6, bad);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"半角の数字を入力してください"}) << bad;
        EXPECT_EQ(s().Text6.text, "");
        EXPECT_EQ(s().start_no, "");
        EXPECT_EQ(s().Text3.text, "");
    }
    dialogs.shown.clear();
    model.user_edits_text(ControlId::Text6, "007");
    // Kept as typed text, so leading zeros survive.
    EXPECT_EQ(s().start_no, "007");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NameInputsTest, StartNumberEmptiesThePreviewOnlyAfterItsMessage) {
    show_preview();
    std::string preview_during_message;
    // Reads the preview while the message is up; finding the marker still there proves that the
    // box is emptied afterwards.
    dialogs.on_show = [&](const Message&) { preview_during_message = s().Text3.text; };
    model.user_edits_text(ControlId::Text6, "x");
    EXPECT_EQ(preview_during_message, "first");
    dialogs.on_show = nullptr;
    show_preview();
    model.user_edits_text(ControlId::Text2, "/");
    EXPECT_EQ(preview_during_message, "first");  // unchanged: no message read it
}

TEST_F(NameInputsTest, DeletingACharacterEmptiesThePreview) {
    model.user_edits_text(ControlId::Text2, "abc");
    // Put in after typing abc, since an edit would itself empty the preview.
    show_preview();
    model.user_edits_text(ControlId::Text2, "ab");
    EXPECT_EQ(s().Text3.text, "");
    EXPECT_EQ(s().Text4.text, "");
}

TEST_F(NameInputsTest, WidthMenuAndPatternsInSequence) {
    model.user_clicks(ControlId::keta_4);
    EXPECT_EQ(s().Label8.caption, "桁数４桁固定");
    EXPECT_TRUE(s().keta_4.checked);
    EXPECT_FALSE(s().keta_auto.checked);
    model.user_edits_text(ControlId::Text6, "12");
    // Option2 shows a fixed width of three but leaves keta_fix at 4, which is what lets Option1
    // bring back the label for four below.
    model.user_chooses_option(ControlId::Option2);
    EXPECT_EQ(s().Label8.caption, "桁数３桁固定");
    EXPECT_FALSE(s().set_dat.enabled);
    EXPECT_FALSE(s().Text5.enabled);
    EXPECT_FALSE(s().Text6.enabled);
    EXPECT_EQ(s().keta_fix, 4);
    // The menu and the start number cannot be reached now.
    model.user_clicks(ControlId::keta_2);
    model.user_edits_text(ControlId::Text6, "9");
    EXPECT_EQ(s().keta_fix, 4);
    EXPECT_EQ(s().Text6.text, "12");
    model.user_chooses_option(ControlId::Option1);
    EXPECT_EQ(s().Label8.caption, "桁数４桁固定");
    EXPECT_EQ(s().keta_fix, 4);
    EXPECT_EQ(s().start_no, "12");
    EXPECT_TRUE(s().set_dat.enabled);
}

TEST_F(NameInputsTest, EachWidthItemSetsItsValueAndLabel) {
    // A width of 0 stands for automatic. keta_auto is listed twice so that its second click lands
    // on an item already checked.
    const std::vector<std::tuple<ControlId, int, std::string>> table = {
        {ControlId::keta_2, 2, "桁数２桁固定"},
        {ControlId::keta_3, 3, "桁数３桁固定"},
        {ControlId::keta_5, 5, "桁数５桁固定"},
        {ControlId::keta_auto, 0, "桁数自動設定"},
        {ControlId::keta_auto, 0, "桁数自動設定"}};
    for (const auto& [item, fix, label] : table) {
        show_preview();
        model.user_clicks(item);
        EXPECT_EQ(s().keta_fix, fix);
        EXPECT_EQ(s().Label8.caption, label);
        EXPECT_EQ(s().Text3.text, "");  // even when it was checked already
        // Each flag adds 0 or 1, so a sum of 1 means exactly one item is checked.
        const int checked = s().keta_2.checked + s().keta_3.checked + s().keta_4.checked +
                            s().keta_5.checked + s().keta_auto.checked;
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(NameInputsTest, SubmenuHolderDoesNothing) {
    show_preview();
    model.user_clicks(ControlId::keta_kotei);
    EXPECT_EQ(s().Text3.text, "first");
    EXPECT_TRUE(s().keta_auto.checked);
}

TEST_F(NameInputsTest, ChoosingTheChosenOptionRunsNothing) {
    show_preview();
    // Option1 is already chosen after the load, so nothing runs and the marker stays.
    model.user_chooses_option(ControlId::Option1);
    EXPECT_EQ(s().Text3.text, "first");
}

TEST_F(NameInputsTest, PreviewBoxesHandTheFocusToTheBaseName) {
    model.user_focuses(ControlId::Text6);
    EXPECT_EQ(s().focus, ControlId::Text6);
    model.user_focuses(ControlId::Text3);
    EXPECT_EQ(s().focus, ControlId::Text2);
    // The focus is moved away again, or Text4 would pass just because Text3 had already left it on
    // Text2.
    model.user_focuses(ControlId::Text6);
    model.user_focuses(ControlId::Text4);
    EXPECT_EQ(s().focus, ControlId::Text2);
}

}  // namespace
}  // namespace kronabel::testing
