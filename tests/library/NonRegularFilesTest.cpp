#include "RecordingFakes.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "fs/ReplaceFile.h"
#include "fs/WalkFolder.h"
#include "library/CRecordingLibrary.h"
#include "media/TelemetryPayload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Reading a FIFO blocks until a writer comes; a test that meets the fault
// ends at once instead of waiting for the test runner's time-out.
class ScopedAlarm {
public:
    explicit ScopedAlarm(unsigned seconds) { ::alarm(seconds); }
    ~ScopedAlarm() { ::alarm(0); }
};

void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

void MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void MakeFolder(const std::string& path) { fs::create_directory(path); }

void MakeDeviceLink(const std::string& path) { fs::create_symlink("/dev/zero", path); }

struct Kind {
    const char* name;
    std::function<void(const std::string&)> make;
};

const Kind kKinds[] = {
    {"FIFO", MakeFifo},
    {"socket", MakeSocket},
    {"folder", MakeFolder},
    {"link to a device", MakeDeviceLink},
};

} // namespace

TEST(NonRegularFiles, AreRefusedWithoutBlockingWhereverARecordingIsRead)
{
    UseTimeZone("UTC");
    const ScopedAlarm alarm(20);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempFolder card;
        const std::string path = card / "FILE0001.MOV";
        kind.make(path);
        WriteRecording(card / "FILE0002.MOV");

        VideoFileInfo info;
        auto parser = ParserForName("FILE0001.MOV");
        parser->SetInfoTarget(&info);
        EXPECT_EQ(parser->Parse(path), -1);

        std::vector<std::uint8_t> payload{1};
        EXPECT_FALSE(ReadPayload(path, 0, 1, 1, payload));
        EXPECT_TRUE(payload.empty());

        TempFolder target;
        EXPECT_FALSE(CopyFileReplacing(path, target / "FILE0001.MOV"));
        EXPECT_FALSE(fs::exists(target / "FILE0001.MOV"));

        CRecordingLibrary library;
        EXPECT_EQ(library.Load(card.Path(), "FILE0001.MOV"), 1);
        EXPECT_TRUE(library.Files().empty());
        EXPECT_EQ(library.Load(card.Path(), ""), 1);
        ASSERT_EQ(library.Files().size(), 1u);
        EXPECT_EQ(library.Files()[0].name, "FILE0002.MOV");
    }
}

TEST(NonRegularFiles, AreNeverOpened)
{
    // Opening a device node can act on the device; the open of a FIFO shows
    // as an inotify event, so the test can see whether one happened.
    TempFolder card;
    const std::string path = card / "FILE0001.MOV";
    MakeFifo(path);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

    auto parser = ParserForName("FILE0001.MOV");
    EXPECT_EQ(parser->Parse(path), -1);
    TempFolder target;
    EXPECT_FALSE(CopyFileReplacing(path, target / "FILE0001.MOV"));

    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
    ::close(watch);
}
