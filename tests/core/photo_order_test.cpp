/*
 * Checks the path from a photo's date text to the order in which a batch of files is renamed. Two
 * tables come first: one feeds date, fraction and offset texts to read_taken_time, the other feeds
 * lists of PhotoDates to order_by_time_taken and expects positions back. TablePhotoReader then
 * plays the metadata source, recording its reads and holding results back on request, so that
 * reads in parts and late results can be driven by hand. The fixture puts that reader behind a
 * MainWindow built on fakes; its tests click through the window and compare the lists, dialogs and
 * renames that follow.
 */
#include "core/photo_order.h"
#include "core/photo_reader.h"
#include "core/run_preview.h"

#include <gtest/gtest.h>

#include <map>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

// One row of kTimes: three texts as a photo would carry them and the time they should give. When
// dated is false the last three fields are not compared, so their values there mean nothing.
struct TimeCase {
    const char* taken;
    const char* sub_seconds;
    const char* offset;
    bool dated;
    std::int64_t clock_seconds;  // of a dated case
    std::int32_t nanoseconds;
    // Empty when no usable offset was given, which differs from 0: "+00:00" must give 0, while ""
    // and "+0900" must give no offset.
    std::optional<int> offset_minutes;
};

constexpr std::int64_t kDay = 86400;
// 2024-03-01 00:00:00 as seconds since 1970.
constexpr std::int64_t k20240301 = 19783 * kDay;

// A bad date or time makes the whole photo undated, but a bad fraction or offset costs only that
// part: "1a" still gives a dated time with 0 nanoseconds. The fraction is checked past the nine
// digits that count, so "1234567891a" gives 0 too. Seconds are worked out from day counts:
// 2024:02:29 12:34:56 is one day before k20240301 plus 12 * 3600 + 34 * 60 + 56 = 45296. The sign
// of an offset holds for its minutes even when the hours are zero, so "-00:59" is -59.
const TimeCase kTimes[] = {
    {"2024:03:01 00:00:00", "", "", true, k20240301, 0, std::nullopt},
    {"1970:01:01 00:00:00", "", "", true, 0, 0, std::nullopt},
    {"1969:12:31 23:59:59", "", "", true, -1, 0, std::nullopt},
    {"2024:02:29 12:34:56", "", "", true, k20240301 - kDay + 45296, 0, std::nullopt},
    {"2000:02:29 00:00:00", "", "", true, 11016 * kDay, 0, std::nullopt},
    {"2023:02:29 00:00:00", "", "", false, 0, 0, std::nullopt},  // not a leap year
    {"1900:02:29 00:00:00", "", "", false, 0, 0, std::nullopt},  // nor a century
    {"2024:04:31 00:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:12:31 23:59:59", "", "", true, 20088 * kDay + 86399, 0, std::nullopt},
    {"2024:13:01 00:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:00:10 00:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:01:00 00:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:01:01 24:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:01:01 00:60:00", "", "", false, 0, 0, std::nullopt},
    {"2024:01:01 00:00:60", "", "", false, 0, 0, std::nullopt},
    {"0000:00:00 00:00:00", "", "", false, 0, 0, std::nullopt},  // an unset clock
    {"    :  :     :  :  ", "", "", false, 0, 0, std::nullopt},
    {"", "", "", false, 0, 0, std::nullopt},
    {"2024-03-01 00:00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:03:01 00:00", "", "", false, 0, 0, std::nullopt},
    {"2024:03:01 0a:00:00", "", "", false, 0, 0, std::nullopt},
    {"2O24:03:01 00:00:00", "", "", false, 0, 0, std::nullopt},  // a letter O for a zero
    {"2024:03:01 00:00:00 ", "", "", true, k20240301, 0, std::nullopt},
    // The fraction: digits after the decimal point, at most nine counted.
    {"2024:03:01 00:00:00", "5", "", true, k20240301, 500000000, std::nullopt},
    {"2024:03:01 00:00:00", "25", "", true, k20240301, 250000000, std::nullopt},
    {"2024:03:01 00:00:00", "007", "", true, k20240301, 7000000, std::nullopt},
    {"2024:03:01 00:00:00", "123456789123", "", true, k20240301, 123456789, std::nullopt},
    {"2024:03:01 00:00:00", "12 ", "", true, k20240301, 120000000, std::nullopt},
    {"2024:03:01 00:00:00", "1a", "", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "1234567891a", "", true, k20240301, 0, std::nullopt},
    // The offset, within the clocks' −12:00 … +14:00.
    {"2024:03:01 00:00:00", "", "+09:00", true, k20240301, 0, 540},
    {"2024:03:01 00:00:00", "", "-00:59", true, k20240301, 0, -59},
    {"2024:03:01 00:00:00", "", "+00:00", true, k20240301, 0, 0},
    {"2024:03:01 00:00:00", "", "+14:00", true, k20240301, 0, 840},
    {"2024:03:01 00:00:00", "", "+14:01", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "+15:00", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "-12:00", true, k20240301, 0, -720},
    {"2024:03:01 00:00:00", "", "-12:01", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "+05:60", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "+0900", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "09:00", true, k20240301, 0, std::nullopt},
    {"2024:03:01 00:00:00", "", "+09:00 ", true, k20240301, 0, 540},
};

TEST(TakenTime, IsReadFromItsFieldsOrNotAtAll) {
    for (const auto& c : kTimes) {
        // The three texts name the failing row, since the rows share one test and have no names of
        // their own.
        SCOPED_TRACE(std::string(c.taken) + " | " + c.sub_seconds + " | " + c.offset);
        const auto time = read_taken_time(PhotoDates{c.taken, c.sub_seconds, c.offset, 0});
        // Ends the test at a mismatch, because the lines below would otherwise read a time that is
        // not there or skip one that should not be.
        ASSERT_EQ(time.has_value(), c.dated);
        if (!time) continue;
        EXPECT_EQ(time->clock_seconds, c.clock_seconds);
        EXPECT_EQ(time->nanoseconds, c.nanoseconds);
        // Compares the optionals themselves, so an offset of 0 where none is expected fails.
        EXPECT_EQ(time->offset_minutes, c.offset_minutes);
    }
}

TEST(TakenTime, PaddingAfterTheTimeIsNotPartOfIt) {
    // The length is given because the text holds NULs: 19 characters of date and time plus two of
    // padding make 21. Built from the bare literal, the string would end at the first NUL and the
    // padding would not be tested.
    const auto time =
        read_taken_time(PhotoDates{std::string("2024:03:01 00:00:00\0\0", 21), "", "", 0});
    ASSERT_TRUE(time);
    EXPECT_EQ(time->clock_seconds, k20240301);
}

// One row of kOrders. The order lists positions in files, first taken first: {2, 0, 1} means that
// the third file comes first, then the first, then the second.
struct OrderCase {
    const char* what;
    std::vector<PhotoDates> files;  // in name order
    std::vector<std::size_t> order;
};

// Takes the offset before the fraction, the reverse of the order in PhotoDates, since more rows
// need an offset. A call that sets only the fraction must pass "" for the offset.
PhotoDates at(const char* taken, const char* offset = "", const char* sub = "",
              std::int64_t modified_ns = 0) {
    return PhotoDates{taken, sub, offset, modified_ns};
}
// With all three texts empty, only the modification time is left to order the file by.
PhotoDates undated(std::int64_t modified_ns) {
    return PhotoDates{"", "", "", modified_ns};
}

// The positions are picked so that a wrong rule shows. Without an offset on the 01:15 file the
// clocks read 10:00, 02:30 and 01:15, which gives {2, 1, 0} where the instants gave {0, 2, 1}. The
// fractions "9", "10" and "05" mean 0.9, 0.10 and 0.05 seconds; read as whole numbers, 9 would
// come before 10. The modification times 2'000'000'000 and 2'000'000'001 are one nanosecond apart
// and stand in reverse name order, so comparing whole seconds would leave them the wrong way
// round.
const OrderCase kOrders[] = {
    {"two cameras interleaved by their clocks",
     {at("2024:05:01 10:00:00"), at("2024:05:01 10:02:00"), at("2024:05:01 10:04:00"),
      at("2024:05:01 10:01:00"), at("2024:05:01 10:03:00")},
     {0, 3, 1, 4, 2}},
    {"every file with an offset: by the instant",
     // 10:00+09:00 is 01:00 UTC; 02:30+01:00 is 01:30 UTC; 01:15+00:00.
     {at("2024:05:01 10:00:00", "+09:00"), at("2024:05:01 02:30:00", "+01:00"),
      at("2024:05:01 01:15:00", "+00:00")},
     {0, 2, 1}},
    {"one dated file without an offset: by the clocks",
     {at("2024:05:01 10:00:00", "+09:00"), at("2024:05:01 02:30:00", "+01:00"),
      at("2024:05:01 01:15:00")},
     {2, 1, 0}},
    {"an undated file does not stop the offsets counting",
     {undated(1), at("2024:05:01 10:00:00", "+09:00"), at("2024:05:01 02:30:00", "+01:00")},
     {1, 2, 0}},
    {"the fraction orders within a second",
     {at("2024:05:01 10:00:00", "", "9"), at("2024:05:01 10:00:00", "", "10"),
      at("2024:05:01 10:00:00", "", "05")},
     {2, 1, 0}},
    {"the same time keeps the name order",
     {at("2024:05:01 10:00:00"), at("2024:05:01 09:00:00"), at("2024:05:01 10:00:00"),
      at("2024:05:01 09:00:00")},
     {1, 3, 0, 2}},
    {"undated files after the dated, by modification time",
     {undated(3'000'000'000), at("2030:01:01 00:00:00"), undated(-1), undated(2'000'000'001),
      at("1990:01:01 00:00:00"), undated(2'000'000'000)},
     {4, 1, 2, 5, 3, 0}},
    {"an unset clock counts as undated",
     {at("0000:00:00 00:00:00", "", "", 5), at("2024:05:01 10:00:00"), undated(4)},
     {1, 2, 0}},
    {"undated files of the same time keep the name order",
     {undated(7), undated(7), undated(6)},
     {2, 0, 1}},
    {"years apart", {at("2024:05:01 10:00:00"), at("1999:12:31 23:59:59")}, {1, 0}},
    {"nothing", {}, {}},
};

TEST(OrderByTimeTaken, FollowsTheTimeEachPhotoWasTaken) {
    for (const auto& c : kOrders) {
        SCOPED_TRACE(c.what);
        // Does not end the test on a mismatch, so one run reports each row that fails.
        EXPECT_EQ(order_by_time_taken(c.files), c.order);
    }
}

// Dates by file name, as a metadata library would read them.
class TablePhotoReader final : public PhotoReader {
  public:
    // Looked up with operator[], so a name without an entry gets a default PhotoDates added for it
    // instead of an error.
    std::map<std::string, PhotoDates> by_name;
    // Gains one entry per call of dates, not per file. Its size therefore counts the parts in
    // which a listing was read, and an empty list means that nothing was read.
    std::vector<std::string> folders_read;
    // Gives one result per name, in the order of the names, so the caller can match them by
    // position.
    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override {
        folders_read.push_back(key(folder));
        std::vector<PhotoDates> out;
        for (const auto& n : names) out.push_back(by_name[key(n)]);
        return out;
    }
    // With `later`, the dates are handed over only when the test runs
    // `pending`, as a reader on a thread of its own hands them over later.
    bool later = false;
    // Holds the reads in the order they were asked for. Running one does not remove it, so the
    // indexes the tests use stay valid and the size counts the reads asked for so far.
    std::vector<std::function<void()>> pending;
    void read_dates(const NativePath& folder, const std::vector<NativePath>& names,
                    const std::function<void(std::vector<PhotoDates>)>& done) override {
        if (!later) return PhotoReader::read_dates(folder, names, done);
        // Folder, names and done are captured by copy, since the references may be gone by the
        // time the test runs the entry. The dates are looked up, and the folder recorded, at that
        // later moment and not when the read is asked for.
        pending.push_back([this, folder, names, done] { done(dates(folder, names)); });
    }
};

// A long listing is read a part at a time, every file's dates in their
// place; a read replaced stops before its next part, one not begun reads
// nothing.
TEST(DatesUnlessReplaced, ReadsInPartsAndStopsOnceReplaced) {
    TablePhotoReader reader;
    std::vector<NativePath> names;
    // Each file's taken text is its own number instead of a date, so a result that lands in
    // another file's place is noticed.
    for (int i = 0; i < 1300; ++i) {
        names.push_back(native_name("n" + std::to_string(i) + ".JPG"));
        reader.by_name[key(names.back())].taken = std::to_string(i);
    }
    const auto all = dates_unless_replaced(reader, "/f", names, [] { return false; });
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ((*all)[i].taken, std::to_string(i));
    // Proves that 1300 names take more than one part, without fixing the size of a part.
    EXPECT_GT(reader.folders_read.size(), 1u);
    // The check passed next answers "replaced" as soon as a read is on record, so the record must
    // start empty or nothing would be read at all.
    reader.folders_read.clear();
    EXPECT_FALSE(
        dates_unless_replaced(reader, "/f", names, [&] { return !reader.folders_read.empty(); }));
    // The first part was read and recorded, the check then turned true, and no second part
    // followed.
    EXPECT_EQ(reader.folders_read.size(), 1u);
    names.resize(2);
    EXPECT_FALSE(dates_unless_replaced(reader, "/f", names, [] { return true; }));
    // Still the one entry from the read before: a listing replaced from the start adds none.
    EXPECT_EQ(reader.folders_read.size(), 1u);
}

// A whole main window on fakes, with the table reader as its source of dates. The model is
// declared last because it is built from the other members: they exist before it and are destroyed
// after it.
struct PhotoOrderMenu : ::testing::Test {
    FakeDialogs dialogs;
    FakeFileSystem fs;
    FakeDrives drives;
    FakeErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    TablePhotoReader photos;
    MainWindow model{Platform{dialogs, fs, drives, errors, pump, windows, help, screen, &photos}};
    using Names = std::vector<std::string>;

    // In name order both of A's photos come before B's, while their clocks alternate, so the two
    // orders differ. In sub, x.JPG was taken a day after y.JPG, which again reverses the name
    // order. The dates are only put in the table here; nothing reads them until the order is
    // turned on.
    void SetUp() override {
        // Camera A's and camera B's photos, taken in turn.
        fs.add("/home/user", {"A_1.JPG", "A_2.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"});
        photos.by_name = {{"A_1.JPG", at("2024:05:01 10:00:00")},
                          {"A_2.JPG", at("2024:05:01 10:02:00")},
                          {"B_1.JPG", at("2024:05:01 10:01:00")},
                          {"B_2.JPG", at("2024:05:01 10:03:00")},
                          {"notes.JPG", undated(1)}};
        fs.add("/home/user/sub", {"x.JPG", "y.JPG"});
        photos.by_name["x.JPG"] = at("2024:05:02 10:00:00");
        photos.by_name["y.JPG"] = at("2024:05:01 10:00:00");
        model.maindisp_Load();
        model.user_chooses_pattern(2);  // *.JPG
    }
    // The names a list shows, top to bottom. An id other than List1 gives List2.
    Names list(ControlId id) const {
        return ModelFixture::items(id == ControlId::List1 ? model.state().List1
                                                          : model.state().List2);
    }
};

TEST_F(PhotoOrderMenu, IsOffUntilChosenAndOrdersList1WhileChecked) {
    EXPECT_FALSE(model.state().satsuei_jun.checked);
    EXPECT_EQ(list(ControlId::List1),
              (Names{"A_1.JPG", "A_2.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"}));
    EXPECT_TRUE(photos.folders_read.empty());  // nothing is read while it is off

    model.user_clicks(ControlId::satsuei_jun);
    EXPECT_TRUE(model.state().satsuei_jun.checked);
    // By the clocks: 10:00, 10:01, 10:02, 10:03, and then notes.JPG, which has no date taken.
    EXPECT_EQ(list(ControlId::List1),
              (Names{"A_1.JPG", "B_1.JPG", "A_2.JPG", "B_2.JPG", "notes.JPG"}));
    EXPECT_EQ(model.state().Label1.caption, "読込ファイル数　5　個");

    // → and the run number them in that order, as the details show.
    model.set_text(ControlId::Text2, "photo");
    model.user_clicks(ControlId::Command2);
    EXPECT_EQ(list(ControlId::List2),
              (Names{"A_1.JPG", "B_1.JPG", "A_2.JPG", "B_2.JPG", "notes.JPG"}));
    model.user_clicks(ControlId::Command4);
    // These two checks end the test before the details are dereferenced below. The details come
    // with the first dialog of the run.
    ASSERT_FALSE(dialogs.shown.empty());
    ASSERT_TRUE(dialogs.shown.front().details);
    const RunDetails& details = *dialogs.shown.front().details;
    ASSERT_EQ(details.size(), 5u);
    for (const auto& [k, old_name] : std::vector<std::pair<std::size_t, std::string>>{
             {0, "A_1.JPG"}, {1, "B_1.JPG"}, {2, "A_2.JPG"}, {3, "B_2.JPG"}, {4, "notes.JPG"}})
        EXPECT_EQ(details.row(k).old_name, old_name);
    EXPECT_EQ(fs.names("/home/user"),
              (Names{"photo01.JPG", "photo02.JPG", "photo03.JPG", "photo04.JPG", "photo05.JPG"}));
    // The fake's contents show which file got which number: B_1.JPG is second by time, though
    // third by name.
    EXPECT_EQ(fs.folders["/home/user"]["photo02.JPG"], "content of B_1.JPG");
    EXPECT_EQ(fs.folders["/home/user"]["photo03.JPG"], "content of A_2.JPG");
}

TEST_F(PhotoOrderMenu, TurningItOnOrOffReordersList1AndKeepsTheChosenNames) {
    model.user_chooses_item(ControlId::List1, 1);  // A_2.JPG
    model.user_clicks(ControlId::satsuei_jun);
    // With A_2.JPG chosen, the four left stand in the same order by time as by name. What the
    // lists show here is that relisting neither brings the chosen name back to List1 nor drops it
    // from List2.
    EXPECT_EQ(list(ControlId::List1), (Names{"A_1.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"}));
    EXPECT_EQ(list(ControlId::List2), (Names{"A_2.JPG"}));
    EXPECT_EQ(model.state().Label1.caption, "読込ファイル数　4　個");
    model.user_clicks(ControlId::satsuei_jun);
    EXPECT_FALSE(model.state().satsuei_jun.checked);
    EXPECT_EQ(list(ControlId::List1), (Names{"A_1.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"}));
    EXPECT_EQ(list(ControlId::List2), (Names{"A_2.JPG"}));
}

// Dates read later: List1 waits for them, empty, while input is taken;
// the dates of a listing replaced since (another folder, the order turned
// off, a run) order nothing; the names chosen meanwhile stay chosen.
TEST_F(PhotoOrderMenu, AListingWaitsForItsDatesAndTakesNoneOfAListingReplaced) {
    // Each listing made while the order is on now adds one entry to pending. The indexes below
    // follow from that: 0 for the first click, 1 for sub, 2 for the return to /home/user, 3 for
    // turning the order on again. Turning it off adds none.
    photos.later = true;
    model.user_clicks(ControlId::satsuei_jun);
    EXPECT_TRUE(model.state().satsuei_jun.checked);
    EXPECT_EQ(list(ControlId::List1), Names{});
    EXPECT_EQ(model.state().Label1.caption, "読込ファイル数　0　個");
    model.user_opens_folder(NativePath("/home/user/sub"));
    ASSERT_EQ(photos.pending.size(), 2u);
    photos.pending[0]();  // the folder left
    EXPECT_EQ(list(ControlId::List1), Names{});
    photos.pending[1]();
    EXPECT_EQ(list(ControlId::List1), (Names{"y.JPG", "x.JPG"}));
    EXPECT_EQ(model.state().Label1.caption, "読込ファイル数　2　個");

    // Turned off before they come, they order nothing; turned on again,
    // the name chosen meanwhile stays chosen.
    model.user_opens_folder(NativePath("/home/user"));
    model.user_clicks(ControlId::satsuei_jun);
    EXPECT_EQ(list(ControlId::List1),
              (Names{"A_1.JPG", "A_2.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"}));
    // The answer to the read asked for before the order was turned off; the list in name order
    // must stay as it is.
    photos.pending[2]();
    EXPECT_EQ(list(ControlId::List1),
              (Names{"A_1.JPG", "A_2.JPG", "B_1.JPG", "B_2.JPG", "notes.JPG"}));
    // Counted in name order, as List1 stands while the order is off.
    model.user_chooses_item(ControlId::List1, 3);  // B_2.JPG
    model.user_clicks(ControlId::satsuei_jun);
    photos.pending[3]();
    EXPECT_EQ(list(ControlId::List1), (Names{"A_1.JPG", "B_1.JPG", "A_2.JPG", "notes.JPG"}));
    EXPECT_EQ(list(ControlId::List2), (Names{"B_2.JPG"}));

    // A run begun before they come: its end leaves List1 empty.
    model.user_opens_folder(NativePath("/home/user/sub"));
    // Lets this listing be ordered, so that List1 has names for the next click to move.
    photos.pending.back()();
    model.user_clicks(ControlId::Command2);  // →
    model.set_text(ControlId::Text2, "p");
    // Off and on again leaves the mark checked but asks for the dates anew, so a read is still
    // waiting when the run starts.
    model.user_clicks(ControlId::satsuei_jun);
    model.user_clicks(ControlId::satsuei_jun);
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back().text, "変換が終了しました。");
    // The late answer must not put names back into List1 after the run.
    photos.pending.back()();
    EXPECT_EQ(list(ControlId::List1), Names{});
}

// 関連ファイルも同じ名前にする: the plan holds each photo, then its
// companions; a shot whose companion fails puts its photo back, and the
// details list the companions under their photo.
TEST_F(PhotoOrderMenu, CompanionsArePlannedRenamedAndShownWithTheirPhoto) {
    // These do not match the *.JPG pattern, so List1 stays as it was and the indexes below count
    // photos only.
    fs.add("/home/user", {"A_1.CR2", "A_1.JPG.xmp", "B_1.XMP"});
    model.user_clicks(ControlId::kanren);
    model.user_chooses_item(ControlId::List1, 0);  // A_1.JPG
    // Index 1 is B_1.JPG because A_1.JPG has just left List1, which now starts with A_2.JPG.
    model.user_chooses_item(ControlId::List1, 1);  // B_1.JPG
    model.set_text(ControlId::Text2, "p");
    // Renames are counted from 1 across the run: A_1.JPG, its two companions, B_1.JPG, and then
    // B_1.XMP as the fifth.
    fs.fail_at[5] = 58;  // B_1.XMP's rename
    model.user_clicks(ControlId::Command4);
    ASSERT_TRUE(dialogs.shown.front().details);
    const RunDetails& details = *dialogs.shown.front().details;
    Names rows;
    for (std::size_t k = 0; k < details.size(); ++k) rows.push_back(details.row_text(k));
    EXPECT_EQ(rows,
              (Names{"A_1.JPG → p01.JPG", "　　A_1.CR2 → p01.CR2", "　　A_1.JPG.xmp → p01.JPG.xmp",
                     "B_1.JPG → p02.JPG", "　　B_1.XMP → p02.XMP"}));
    // The first entry of the log is the plan, so the whole run is known before a file is renamed.
    // Each photo stands directly before its companions.
    EXPECT_EQ(fs.log.front(),
              "plan A_1.JPG>p01.JPG A_1.CR2>p01.CR2 A_1.JPG.xmp>p01.JPG.xmp B_1.JPG>p02.JPG "
              "B_1.XMP>p02.XMP");
    EXPECT_EQ(dialogs.shown.back().text, "error 58");
    // B_1.JPG went back when its companion could not follow.
    EXPECT_EQ(fs.renames,
              (std::vector<std::pair<std::string, std::string>>{{"A_1.JPG", "p01.JPG"},
                                                                {"A_1.CR2", "p01.CR2"},
                                                                {"A_1.JPG.xmp", "p01.JPG.xmp"},
                                                                {"B_1.JPG", "p02.JPG"},
                                                                {"p02.JPG", "B_1.JPG"}}));
    // 元に戻す puts back the whole first shot.
    fs.renames.clear();
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(fs.names("/home/user"), (Names{"A_1.CR2", "A_1.JPG", "A_1.JPG.xmp", "A_2.JPG",
                                             "B_1.JPG", "B_1.XMP", "B_2.JPG", "notes.JPG"}));
}

// The letters' run carries the companions too, from its first photo on.
TEST_F(PhotoOrderMenu, TheLettersRunRenamesCompanionsWithTheirPhoto) {
    fs.add("/home/user", {"A_1.CR2", "A_2.XMP"});
    model.user_clicks(ControlId::kanren);
    model.user_chooses_option(ControlId::Option2);
    model.user_chooses_item(ControlId::List1, 0);  // A_1.JPG
    // Index 0 again, since the list moved up when A_1.JPG was chosen.
    model.user_chooses_item(ControlId::List1, 0);  // A_2.JPG
    model.set_text(ControlId::Text2, "p");
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back().text, "変換が終了しました。");
    // The letters advance once per photo, not once per file: A_1.JPG and A_1.CR2 share paaa, and
    // A_2.JPG starts paab.
    EXPECT_EQ(fs.renames,
              (std::vector<std::pair<std::string, std::string>>{{"A_1.JPG", "paaa.JPG"},
                                                                {"A_1.CR2", "paaa.CR2"},
                                                                {"A_2.JPG", "paab.JPG"},
                                                                {"A_2.XMP", "paab.XMP"}}));
}

// The settings' check marks: 撮影日時順に並べる and 関連ファイルも同じ名前にする.
constexpr ControlId kSettingsMarks[] = {ControlId::satsuei_jun, ControlId::kanren};

TEST_F(PhotoOrderMenu, SettingsMarksAreOffAtFirstAndKeptForOtherFoldersAndPatterns) {
    for (const ControlId item : kSettingsMarks) {
        SCOPED_TRACE(static_cast<int>(item));
        EXPECT_FALSE(model.menu_item(item).checked);
        // Each mark is turned on alone and turned off again at the end of its pass, so neither can
        // hide a failure of the other.
        model.user_clicks(item);
        model.user_opens_folder(NativePath("/home/user/sub"));
        EXPECT_TRUE(model.menu_item(item).checked);
        // Switches the patterns to lower case, so index 2 on the next line is a different pattern
        // from the one set up. The same button switches them back further down.
        model.user_clicks(ControlId::Command1);  // 小文字
        model.user_chooses_pattern(2);           // *.jpg
        EXPECT_TRUE(model.menu_item(item).checked);
        model.user_clicks(item);
        EXPECT_FALSE(model.menu_item(item).checked);
        model.user_clicks(ControlId::Command1);  // 大文字
        // Puts the folder back, so the second mark starts from the same place as the first.
        model.user_opens_folder(NativePath("/home/user"));
    }
    // After all the switching, the mark must still have its effect in a newly opened folder and
    // not just look checked.
    model.user_clicks(ControlId::satsuei_jun);
    model.user_opens_folder(NativePath("/home/user/sub"));
    EXPECT_EQ(list(ControlId::List1), (Names{"y.JPG", "x.JPG"}));
}

TEST_F(PhotoOrderMenu, SettingsMarksCannotBeReachedWhileTheSettingsAreDisabled) {
    for (const ControlId item : kSettingsMarks) {
        SCOPED_TRACE(static_cast<int>(item));
        model.user_chooses_option(ControlId::Option2);  // the letters disable 設定
        // Ends the test if the menu is still enabled, since the click below would then prove
        // nothing.
        ASSERT_FALSE(model.state().set_dat.enabled);
        model.user_clicks(item);
        EXPECT_FALSE(model.menu_item(item).checked);
        // With the menu enabled again the same click works, which shows that the earlier one was
        // held back by the menu and not by the item.
        model.user_chooses_option(ControlId::Option1);
        model.user_clicks(item);
        EXPECT_TRUE(model.menu_item(item).checked);
        model.user_chooses_option(ControlId::Option2);
        EXPECT_TRUE(model.menu_item(item).checked);  // kept while out of reach
    }
}

}  // namespace
}  // namespace kronabel::testing
