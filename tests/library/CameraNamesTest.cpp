/*
 * Checks the camera-name reader and the rules built on it. ReadCameraName must report the naming
 * family, the start time, the event mark and the camera letter's offset for each family's names,
 * and refuse snapshots, side files and near misses. PassesRecordingNameRule must admit these names
 * as well as the names it already accepted. RecordingLockFlags must turn event names and event
 * folders into LOCK_G, and OtherCameraPaths must list where the other camera's recording may lie.
 * Every check streams the name into its failure message, so a failing row in a table can be found.
 */
#include "library/CameraNames.h"
#include "library/RecordingNameRule.h"
#include "media/RecordingFile.h"

#include <gtest/gtest.h>

namespace {

// Shorthand for the cameraAt value of names that carry no camera letter; the first test compares
// read->cameraAt against it.
constexpr auto npos = std::string_view::npos;

} // namespace

// Each row gives a name and what the reader must report for it. The rows cover four families and,
// within a family, the mode letters, upper- and lower-case extensions, counter lengths and a
// missing camera letter.
TEST(CameraNames, EachFamilysNamesWithTimeEventMarkAndCameraLetter)
{
    const struct {
        const char* name;
        NamingFamily family;
        LocalDateTime started;  // year 0: none
        bool event;
        // Zero-based offset of the camera letter in the name. In 20240501_101500_NF.mp4 the date
        // takes offsets 0-7, the underscore 8, the time 9-14, the underscore 15 and the mode N 16,
        // so F is at 17. In NO20240501-101500-000123F.MP4 the counter ends at 23, so F is at 24.
        // The value is npos where the name has no camera letter.
        std::size_t cameraAt;
    } cases[] = {
        {"20240501_101500_NF.mp4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, false, 17},
        {"20240501_101500_NR.mp4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, false, 17},
        {"20240501_101500_PF.mp4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, false, 17},
        {"20240501_101500_EF.mp4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, true, 17},
        {"20240501_101500_MR.MP4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, true, 17},
        {"20240501_101500_RRL.mp4", NamingFamily::BlackVue, {2024, 5, 1, 10, 15, 0}, true, 17},
        {"20241301_101500_NF.mp4", NamingFamily::BlackVue, {}, false, 17},  // no such month: no time
        {"NO20240501-101500-000123F.MP4", NamingFamily::SeventyMai, {2024, 5, 1, 10, 15, 0}, false, 24},
        {"EV20240501-101500-000124R.MP4", NamingFamily::SeventyMai, {2024, 5, 1, 10, 15, 0}, true, 24},
        {"PA20240501-235959-7F.MP4", NamingFamily::SeventyMai, {2024, 5, 1, 23, 59, 59}, false, 19},
        {"2024_0501_101500_001F.MP4", NamingFamily::Novatek, {2024, 5, 1, 10, 15, 0}, false, 20},
        {"2024_0501_101500_001B.MOV", NamingFamily::Novatek, {2024, 5, 1, 10, 15, 0}, false, 20},
        {"2024_0501_101500_F.MP4", NamingFamily::Novatek, {2024, 5, 1, 10, 15, 0}, false, 17},
        {"2024_0501_101500_001.MOV", NamingFamily::Novatek, {2024, 5, 1, 10, 15, 0}, false, npos},
        {"2024_0501_101500.mov", NamingFamily::Novatek, {2024, 5, 1, 10, 15, 0}, false, npos},
        {"GH010001.MP4", NamingFamily::GoPro, {}, false, npos},
        {"GX020417.MP4", NamingFamily::GoPro, {}, false, npos},
        {"GOPR0001.MP4", NamingFamily::GoPro, {}, false, npos},
        {"GP010001.MP4", NamingFamily::GoPro, {}, false, npos},
    };
    // ASSERT_TRUE ends the test at the first refused name, because every check after it
    // dereferences read.
    for (const auto& c : cases) {
        const std::optional<CameraName> read = ReadCameraName(c.name);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->family, c.family) << c.name;
        EXPECT_EQ(read->event, c.event) << c.name;
        EXPECT_EQ(read->cameraAt, c.cameraAt) << c.name;
        // A row with year 0 expects no start time at all, as for the GoPro names and the name with
        // month 13. For every other row, the reader must have found a time.
        ASSERT_EQ(read->started.has_value(), c.started.year != 0) << c.name;
        if (read->started) {
            const LocalDateTime& t = *read->started;
            // The six fields are packed into arrays so that one comparison covers them all and a
            // mismatch prints both times whole.
            EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                      (std::array{c.started.year, c.started.month, c.started.day, c.started.hour, c.started.minute,
                                  c.started.second}))
                << c.name;
        }
    }
}

// Each name here looks close to a recording but must be refused. The list holds a known stem with
// a picture or side-file extension, wrong separators, a trailing letter, a missing counter or
// camera letter, an unknown prefix or camera letter, a short time, and GoPro-like names of the
// wrong length, letters or extension.
TEST(CameraNames, SnapshotsSideFilesAndNearMissesAreNoRecordings)
{
    for (const char* name : {
             "20240501_101500_NF.jpg", "20240501_101500_NF.gps", "20240501_101500_NF.3gf", "20240501_101500_NF.thm",
             "20240501_101500_NX.mp4",   // no such camera
             "20240501_101500_nF.mp4",   // modes are capitals
             "20240501_101500_NFX.mp4",  "20240501-101500_NF.mp4", "NO20240501-101500-000123.MP4",
             "XX20240501-101500-000123F.MP4", "NO20240501-101500-F.MP4", "2024_0501_101500_001C.MP4",
             "2024_0501_101500_.MP4", "2024_0501_1015.MP4", "2024_0501_101500_001F.JPG", "GH01001.MP4", "GOPR0001.JPG",
             "GOPRO001.MP4", "FILE0001.MOV"}) {
        EXPECT_FALSE(ReadCameraName(name)) << name;
    }
}

// PassesRecordingNameRule is the scan's filter. A name from each family must pass, including a
// Novatek name with neither counter nor camera letter. A JPG with a Novatek stem is still refused.
TEST(CameraNames, TheScanAdmitsTheFamiliesNamesBesideThePresentRule)
{
    for (const char* name : {"2024_0501_101500_001F.MP4", "2024_0501_101500.MOV", "20240501_101500_NF.mp4",
                             "NO20240501-101500-000123F.MP4", "GH010001.MP4"})
        EXPECT_TRUE(PassesRecordingNameRule(name)) << name;
    // The present rule's refusals stay refusals.
    for (const char* name : {"FILE00001.AVI", "FILE001.MOV", "DSC.MOV", "2024_0501_101500_001F.JPG"})
        EXPECT_FALSE(PassesRecordingNameRule(name)) << name;
}

// The expected flags come from the name, the folder path and the read-only argument together. An
// event name or an event-like folder gives LOCK_G, and a read-only file adds LOCK_M. Folder
// matching ignores case (DCIM/event/), and it also counts the end of the root when the subfolder
// is empty. EMR/DCIM/Movie/ is too far from the file to count. FILE0001.MOV in EMR/ stays
// unlocked, while ABCG0001.MOV is locked by its name alone.
TEST(CameraNames, EventNamesAndEventFoldersBecomeTheGLock)
{
    const struct {
        const char* root;
        const char* subfolder;
        const char* name;
        bool readOnly;
        // Expected bit set; LOCK_G and LOCK_M are or'd together when both apply.
        std::uint32_t flags;
    } cases[] = {
        {"/card/", "BlackVue/Record/", "20240501_101500_NF.mp4", false, 0},
        {"/card/", "BlackVue/Record/", "20240501_101500_EF.mp4", false, LOCK_G},
        {"/card/", "BlackVue/Record/", "20240501_101500_EF.mp4", true, LOCK_G | LOCK_M},
        {"/card/", "Normal/Front/", "NO20240501-101500-000123F.MP4", false, 0},
        {"/card/", "Event/Front/", "NO20240501-101500-000123F.MP4", false, LOCK_G},
        {"/card/", "Lock/", "NO20240501-101500-000123F.MP4", false, LOCK_G},
        {"/card/", "", "EV20240501-101500-000123F.MP4", false, LOCK_G},
        {"/card/", "DCIM/Movie/", "2024_0501_101500_001F.MP4", true, LOCK_M},
        {"/card/", "DCIM/Movie/RO/", "2024_0501_101500_001F.MP4", false, LOCK_G},
        {"/card/", "DCIM/EMR/", "2024_0501_101500_001F.MP4", false, LOCK_G},
        {"/card/", "DCIM/event/", "2024_0501_101500_001F.MP4", false, LOCK_G},
        {"/card/DCIM/EMR/", "", "2024_0501_101500_001F.MP4", false, LOCK_G},  // the scanned folder itself
        {"/card/", "EMR/DCIM/Movie/", "2024_0501_101500_001F.MP4", false, 0},  // too far up to say
        // The present family keeps its own rule, whatever the folder.
        {"/card/", "EMR/", "FILE0001.MOV", false, 0},
        {"/card/", "", "ABCG0001.MOV", false, LOCK_G},
    };
    for (const auto& c : cases) {
        // Only root, subfolder and name are filled in on a default-constructed RecordingFile; the
        // read-only state is passed as the argument.
        RecordingFile file;
        file.root = c.root;
        file.subfolder = c.subfolder;
        file.name = c.name;
        // The message carries the subfolder as well, because several rows share a name.
        EXPECT_EQ(RecordingLockFlags(file, c.readOnly), c.flags) << c.subfolder << c.name;
    }
}

// With true the test asks for the partner of a front recording, and with false for the partner of
// a rear one. The folder beside the name always comes first in the list, followed by the family's
// sibling folders in a fixed order.
TEST(CameraNames, TheOtherCameraBesideOrInItsSiblingFolder)
{
    using Paths = std::vector<std::string>;
    // For this family only the same folder is offered: the letter at cameraAt changes from F to R,
    // and the mode letter N stays.
    EXPECT_EQ(OtherCameraPaths("Record/", "20240501_101500_NF.mp4", true), Paths{"Record/20240501_101500_NR.mp4"});
    EXPECT_EQ(OtherCameraPaths("Record/", "20240501_101500_NR.mp4", false), Paths{"Record/20240501_101500_NF.mp4"});
    // The first path keeps the folder exactly as given, doubled slashes included. The sibling
    // paths replace the last folder, Front, with Rear and then Back, joined by single slashes.
    EXPECT_EQ(OtherCameraPaths("/c//Normal/Front//", "NO20240501-101500-000123F.MP4", true),
              (Paths{"/c//Normal/Front//NO20240501-101500-000123R.MP4", "/c//Normal/Rear/NO20240501-101500-000123R.MP4",
                     "/c//Normal/Back/NO20240501-101500-000123R.MP4"}));
    // Folder names in capitals pair too: from BACK, the front partner is looked for beside the
    // name and then in FRONT.
    EXPECT_EQ(OtherCameraPaths("BACK/", "NO20240501-101500-000123R.MP4", false),
              (Paths{"BACK/NO20240501-101500-000123F.MP4", "FRONT/NO20240501-101500-000123F.MP4"}));
    // For this family camera A pairs with B, and the sibling of folder F is R.
    EXPECT_EQ(OtherCameraPaths("Movie/F/", "2024_0501_101500_001A.MP4", true),
              (Paths{"Movie/F/2024_0501_101500_001B.MP4", "Movie/R/2024_0501_101500_001B.MP4"}));
    // A rear recording has no rear partner, an interior camera none at all,
    // and the present family is left to its own rule.
    EXPECT_TRUE(OtherCameraPaths("", "20240501_101500_NR.mp4", true).empty());
    EXPECT_TRUE(OtherCameraPaths("", "20240501_101500_NI.mp4", true).empty());
    // This name has no camera letter (cameraAt is npos), so there is nothing to swap.
    EXPECT_TRUE(OtherCameraPaths("", "2024_0501_101500_001.MP4", true).empty());
    EXPECT_TRUE(OtherCameraPaths("", "FILE0001.MOV", true).empty());
}
