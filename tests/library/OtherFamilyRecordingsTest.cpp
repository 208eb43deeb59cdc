// Recordings of the other camera families in the library: their names, the
// side files beside them, their folders and the times their names carry.
#include "FileChecks.h"
#include "RecordingFakes.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include "fs/CreateFolderTree.h"
#include "library/CDriveExplorer.h"
#include "library/CRecordingLibrary.h"
#include "library/RecordingPartner.h"
#include "media/SideFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace fixtures;

namespace {

// None of these containers says when it started or holds telemetry: the
// names and side files must.
const Recording kBare{.date = ""};

class OtherFamilies : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTimeZone("Asia/Taipei");
        library.Attach(views.Views());
    }

    void Write(const std::string& relative, const Recording& r = kBare)
    {
        CreateFolderTree(std::filesystem::path(card / relative).parent_path().string());
        WriteRecording(card / relative, r);
    }
    void Side(const std::string& relative) { WriteText(card / relative, "side " + relative); }

    const RecordingFile& Listed(const std::string& relative) const
    {
        for (const RecordingFile& f : library.Files())
            if (f.subfolder + f.name == relative)
                return f;
        ADD_FAILURE() << relative << " is not listed";
        static const RecordingFile none;
        return none;
    }

    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (const RecordingFile& f : library.Files())
            names.push_back(f.subfolder + f.name);
        return names;
    }

    TempFolder card;
    fakes::AllViews views;
    CRecordingLibrary library;
};

// 2024-05-01 10:15:00 in Taipei (UTC+8).
constexpr std::int64_t kAt1015 = 1714529700;

} // namespace

TEST_F(OtherFamilies, TheScanListsEachFamilyWithItsTimesSideFilesAndMarks)
{
    Write("DCIM/FILE0001.MOV", {.date = At(10, 0, 0)});
    Write("DCIM/100GOPRO/GH010001.MP4", {.date = At(11, 0, 0)});
    Write("BlackVue/Record/20240501_101500_NF.mp4");
    Write("BlackVue/Record/20240501_101500_NR.mp4");
    Side("BlackVue/Record/20240501_101500_NF.gps");
    Side("BlackVue/Record/20240501_101500_NF.3gf");
    WriteFile(card / "BlackVue/Record/20240501_101500_NF.jpg", {0xFF, 0xD8, 0xFF, 0xE0});  // the snapshot
    Write("BlackVue/Record/20240501_101600_NF.mp4");
    Write("BlackVue/Record/20240501_103000_EF.mp4");
    Write("Normal/Front/NO20240501-120000-000001F.MP4");
    Write("Normal/Back/NO20240501-120000-000001R.MP4");
    Side("Normal/Front/NO20240501-120000-000001F.NMEA");
    Write("Event/Front/EV20240501-121000-000002F.MP4");
    Write("DCIM/Movie/2024_0501_140000_001F.MP4");
    Write("DCIM/Movie/2024_0501_140000_001R.MP4");
    Side("DCIM/Movie/2024_0501_140000_001F.gpx");
    Write("DCIM/Movie/RO/2024_0501_141000_002F.MP4");

    ASSERT_EQ(library.Load(card.Path(), ""), 1);

    // Rear recordings go with their front ones; side files and snapshots are
    // no recordings.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{
                                 "DCIM/FILE0001.MOV",
                                 "DCIM/100GOPRO/GH010001.MP4",
                                 "BlackVue/Record/20240501_101500_NF.mp4",
                                 "BlackVue/Record/20240501_101600_NF.mp4",
                                 "BlackVue/Record/20240501_103000_EF.mp4",
                                 "Normal/Front/NO20240501-120000-000001F.MP4",
                                 "Event/Front/EV20240501-121000-000002F.MP4",
                                 "DCIM/Movie/2024_0501_140000_001F.MP4",
                                 "DCIM/Movie/RO/2024_0501_141000_002F.MP4",
                             }));

    const struct {
        const char* recording;
        std::int64_t startTime;
        std::uint8_t sideFiles;
        TelemetryFamily family;
        std::uint32_t lockFlags;
    } expected[] = {
        {"DCIM/FILE0001.MOV", 1336269600, 0, TelemetryFamily::None, 0},  // the container's own date
        {"BlackVue/Record/20240501_101500_NF.mp4", kAt1015, kSideGps | kSide3gf, TelemetryFamily::BlackVue, 0},
        {"BlackVue/Record/20240501_101600_NF.mp4", kAt1015 + 60, 0, TelemetryFamily::None, 0},
        {"BlackVue/Record/20240501_103000_EF.mp4", kAt1015 + 900, 0, TelemetryFamily::None, LOCK_G},
        {"Normal/Front/NO20240501-120000-000001F.MP4", kAt1015 + 6300, kSideNmea, TelemetryFamily::Nmea, 0},
        {"Event/Front/EV20240501-121000-000002F.MP4", kAt1015 + 6900, 0, TelemetryFamily::None, LOCK_G},
        {"DCIM/Movie/2024_0501_140000_001F.MP4", kAt1015 + 13500, kSideGpx, TelemetryFamily::Gpx, 0},
        {"DCIM/Movie/RO/2024_0501_141000_002F.MP4", kAt1015 + 14100, 0, TelemetryFamily::None, LOCK_G},
    };
    for (const auto& e : expected) {
        const RecordingFile& f = Listed(e.recording);
        EXPECT_EQ(f.info.startTime, e.startTime) << e.recording;
        EXPECT_EQ(f.info.sideFiles, e.sideFiles) << e.recording;
        EXPECT_EQ(f.info.family, e.family) << e.recording;
        EXPECT_EQ(f.lockFlags, e.lockFlags) << e.recording;
        EXPECT_EQ(f.info.gpsOffset + f.info.gpsSize + f.info.gsensorOffset + f.info.gsensorSize, 0u) << e.recording;
    }

    // The rear camera's recording, beside or in its own folder.
    const auto blackVueRear = PartnerOf(Listed("BlackVue/Record/20240501_101500_NF.mp4"));
    ASSERT_TRUE(blackVueRear);
    EXPECT_EQ(blackVueRear->relative, "BlackVue/Record/20240501_101500_NR.mp4");
    const auto seventyMaiRear = PartnerOf(Listed("Normal/Front/NO20240501-120000-000001F.MP4"));
    ASSERT_TRUE(seventyMaiRear);
    EXPECT_EQ(seventyMaiRear->relative, "Normal/Back/NO20240501-120000-000001R.MP4");
    EXPECT_FALSE(PartnerOf(Listed("DCIM/Movie/RO/2024_0501_141000_002F.MP4")));
}

// Continuity comes from the start times the names carry and the durations.
TEST_F(OtherFamilies, ConsecutiveRecordingsFormOneGroupTheDriveExplorerDraws)
{
    Write("Record/20240501_101500_NF.mp4");
    Write("Record/20240501_101600_NF.mp4");
    Write("Record/20240501_101600_NR.mp4");
    Write("Record/20240501_110000_NF.mp4");
    ASSERT_EQ(library.Load(card.Path(), ""), 1);

    ASSERT_EQ(library.Groups().size(), 2u);
    EXPECT_EQ(library.Groups()[0].fileCount, 2);
    EXPECT_EQ(library.Groups()[1].firstFile, 2);

    CDriveExplorer drive(library);
    fakes::Map map;
    drive.Attach(&map, nullptr);
    ASSERT_EQ(library.SelectFile(1), 1);
    drive.ShowCurrentFile();
    EXPECT_EQ(map.calls, (std::vector<std::string>{"ShowDrive", "ShowEventMarks", "MarkPlayingFile"}));
    EXPECT_EQ(map.card, drive.Card());
    ASSERT_EQ(map.routes.size(), 2u);
    EXPECT_EQ(map.routes[0].file, 0);
    EXPECT_EQ(map.routes[1].file, 1);
    EXPECT_TRUE(map.routes[0].points.empty());
    EXPECT_TRUE(map.eventMarks.empty());
    EXPECT_EQ(map.playingFile, 1);
}

TEST_F(OtherFamilies, ARecordingOpenedOnItsOwnFindsItsSideFiles)
{
    Write("Record/20240501_101500_NF.mp4");
    Side("Record/20240501_101500_NF.gps");
    Write("Record/2024_0501_101500_001F.MP4");
    Side("Record/2024_0501_101500_001F.NMEA");
    Side("Record/2024_0501_101500_001F.gpx");

    ASSERT_EQ(library.Load(card / "Record", "20240501_101500_NF.mp4"), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    EXPECT_EQ(library.Files()[0].info.sideFiles, kSideGps);
    EXPECT_EQ(library.Files()[0].info.family, TelemetryFamily::BlackVue);
    EXPECT_EQ(library.Files()[0].info.startTime, kAt1015);

    // A track beside the video: NMEA before GPX.
    ASSERT_EQ(library.Load(card / "Record", "2024_0501_101500_001F.MP4"), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    EXPECT_EQ(library.Files()[0].info.sideFiles, kSideNmea | kSideGpx);
    EXPECT_EQ(library.Files()[0].info.family, TelemetryFamily::Nmea);
}

// Another family's event mark is its name or folder: unlocking clears the
// read-only marks of the recording and all that goes with it but never
// renames it the present family's way, which would only break the name.
TEST_F(OtherFamilies, UnlockKeepsTheFamilysOwnMark)
{
    Write("Record/20240501_101500_EF.mp4");
    Write("Record/20240501_101500_ER.mp4");
    Side("Record/20240501_101500_EF.gps");
    for (const char* name : {"Record/20240501_101500_EF.mp4", "Record/20240501_101500_ER.mp4",
                             "Record/20240501_101500_EF.gps"})
        checks::MakeReadOnly(card / name);
    ASSERT_EQ(library.Load(card.Path(), ""), 1);
    ASSERT_EQ(library.Files().size(), 1u);
    ASSERT_EQ(library.Files()[0].lockFlags, LOCK_G | LOCK_M);

    views.groupList.checked = {0};
    EXPECT_EQ(library.UnlockChecked(), 1);

    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Record/20240501_101500_EF.mp4"});
    EXPECT_EQ(library.Files()[0].lockFlags, LOCK_G);
    for (const char* name : {"Record/20240501_101500_EF.mp4", "Record/20240501_101500_ER.mp4",
                             "Record/20240501_101500_EF.gps"})
        EXPECT_FALSE(checks::IsReadOnly(card / name)) << name;
    EXPECT_TRUE(views.ui.messages.empty());
}
