/*
 * Checks that CFuseMount's mounts behave as the tests that use them expect. Each test makes a
 * fresh mount with VfatLike or FatImage, leaves through TAVREL_REQUIRE_FUSE when none can be made,
 * then drives it with plain POSIX calls. Writes into BackingPath bypass the mount and set up what
 * the FUSE layer then presents, while writes into Path go through the file system under test. The
 * helpers turn failed calls into errno values, so a case can compare errors directly. The last
 * tests check teardown by looking at the kernel's mount table, the temporary folder and the
 * command lines in /proc for a daemon left behind.
 */
#include "support/CFuseMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the next call; failures are not reported.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which ProcessMentions relies on for
    // /proc entries that are not processes or that ended meanwhile.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

mode_t Mode(const std::string& path)
{
    struct stat st {};
    // lstat rather than stat, so a symbolic link reports S_IFLNK; 0 on failure matches no mode a
    // test expects.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The errno of a call, 0 when it succeeded.
int ErrorOf(int result)
{
    // Only for calls that return 0 on success, as chmod, chown, link and these ioctls do.
    return result == 0 ? 0 : errno;
}

struct Attributes {
    int error = 0;
    std::uint32_t value = 0;
};

// Opens read-only even to set attributes; an open failure comes back as its errno with value 0.
Attributes FatAttributes(const std::string& path, unsigned long request, std::uint32_t value = 0)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {errno, 0};
    // The same 32-bit word carries the input for FAT_IOCTL_SET_ATTRIBUTES and receives the answer
    // of FAT_IOCTL_GET_ATTRIBUTES.
    const int error = ErrorOf(::ioctl(fd, request, &value));
    ::close(fd);
    return {error, value};
}

Attributes GetAttributes(const std::string& path)
{
    return FatAttributes(path, FAT_IOCTL_GET_ATTRIBUTES);
}

int SetAttributes(const std::string& path, std::uint32_t value)
{
    return FatAttributes(path, FAT_IOCTL_SET_ATTRIBUTES, value).error;
}

// A process still naming `path` on its command line: a daemon left behind.
bool ProcessMentions(const std::string& path)
{
    std::error_code ignored;
    // With the error code an unreadable /proc gives an empty iteration, i.e. false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::string commandLine = ReadFile(entry.path() / "cmdline");
        // cmdline separates arguments with NUL bytes; as spaces, the whole line reads as one text.
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        if (commandLine.find(path) != std::string::npos)
            return true;
    }
    return false;
}

// fusermount's auto-unmount helper ends a moment after the daemon, on its own.
template <typename Present>
bool GoneWithin(std::chrono::steady_clock::duration timeout, Present present)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the first sleep, so one already gone returns true at once;
    // otherwise it is polled every 20 ms until the deadline.
    while (present()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(CFuseMount, VfatLikeShowsModesFromTheMask)
{
    struct Case {
        unsigned mask;
        mode_t file;
        mode_t folder;
    };
    // The mode shown is 0777 without the mask's bits, e.g. 0777 & ~027 = 0750, whatever modes the
    // backing file (0600) and folder (0700) have.
    for (const Case& c : {Case {000, 0777, 0777}, Case {022, 0755, 0755}, Case {027, 0750, 0750}}) {
        SCOPED_TRACE(c.mask);
        const auto mount = CFuseMount::VfatLike({.mask = c.mask});
        TAVREL_REQUIRE_FUSE(mount);
        WriteFile(mount->BackingPath() + "/a.mp4", "data");
        ::chmod((mount->BackingPath() + "/a.mp4").c_str(), 0600);
        ::mkdir((mount->BackingPath() + "/DCIM").c_str(), 0700);
        EXPECT_EQ(Mode(mount->Path() + "/a.mp4"), S_IFREG | c.file);
        EXPECT_EQ(Mode(mount->Path() + "/DCIM"), S_IFDIR | c.folder);
        EXPECT_EQ(Mode(mount->Path()), S_IFDIR | c.folder);
    }
    // Reached only when every mount above worked; the trial mount must then succeed too, and
    // mkfs.vfat and fusefat must be installed for the reason to be empty.
    EXPECT_EQ(FuseUnavailableReason(), "");
}

TEST(CFuseMount, VfatLikeChmodFollowsTheVfatRule)
{
    struct Case {
        unsigned mask;
        bool folder;
        mode_t chmodTo;
        int error;       // what chmod reports
        mode_t modeThen; // the permissions afterwards
    };
    // Worked case: with mask 022, chmod to 0775 drops the masked 022 bits, giving 0755, the
    // current mode, so it succeeds; with mask 000, 0755 clears some write bits but not all, so it
    // is refused.
    const Case cases[] = {
        {022, false, 0755, 0, 0755},      // unchanged
        {022, false, 0555, 0, 0555},      // no write bit: read-only
        {022, false, 0775, 0, 0755},      // masked bits do not count
        {022, false, 0644, EPERM, 0755},  // x bits cannot change
        {022, false, 0711, EPERM, 0755},  // nor r bits
        {022, false, 04755, EPERM, 0755}, // no set-id bits on FAT
        {000, false, 0755, EPERM, 0777},  // some write bits but not all
        {000, false, 0555, 0, 0555},
        {022, true, 0555, EPERM, 0755},   // a folder keeps its write bits
        {022, true, 0755, 0, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::oct << c.mask << (c.folder ? " folder " : " file ") << c.chmodTo);
        // A fresh mount per case, so no earlier chmod carries over into the starting mode.
        const auto mount = CFuseMount::VfatLike({.mask = c.mask});
        TAVREL_REQUIRE_FUSE(mount);
        const std::string path = mount->Path() + "/entry";
        if (c.folder)
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        else
            WriteFile(path, "data");
        EXPECT_EQ(ErrorOf(::chmod(path.c_str(), c.chmodTo)), c.error);
        EXPECT_EQ(Mode(path) & 07777, c.modeThen);
    }
}

TEST(CFuseMount, VfatLikeQuietChmodIgnoresWhatItCannotStore)
{
    // Same mask as the refused 0755 case above, but now the refusal is silent.
    const auto mount = CFuseMount::VfatLike({.mask = 000, .quietChmod = true});
    TAVREL_REQUIRE_FUSE(mount);
    const std::string path = mount->Path() + "/a.mp4";
    WriteFile(path, "data");
    EXPECT_EQ(ErrorOf(::chmod(path.c_str(), 0755)), 0);
    EXPECT_EQ(Mode(path) & 07777, 0777u);
    // Set-id bits are refused even in quiet mode.
    EXPECT_EQ(ErrorOf(::chmod(path.c_str(), 04777)), EPERM);
}

TEST(CFuseMount, VfatLikeReadOnlyMarkRestoredByWriteBits)
{
    const auto mount = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(mount);
    const std::string path = mount->Path() + "/a.mp4";
    WriteFile(path, "data");
    // 0444 | 0111 is 0555: no write bits, which the file system stores as the read-only attribute.
    ASSERT_EQ(ErrorOf(::chmod(path.c_str(), 0444 | 0111)), 0);
    EXPECT_EQ(GetAttributes(path).value & ATTR_RO, ATTR_RO);
    EXPECT_EQ(ErrorOf(::chmod(path.c_str(), 0755)), 0);
    EXPECT_EQ(GetAttributes(path).value & ATTR_RO, 0u);
    // Clearing ATTR_RO brings back exactly the mask's mode, 0755 under the default mask 022.
    EXPECT_EQ(Mode(path) & 0777, 0755u);
}

TEST(CFuseMount, VfatLikeAttributeIoctlOnFilesAndFolders)
{
    const auto mount = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(mount);
    const std::string file = mount->Path() + "/a.mp4";
    const std::string folder = mount->Path() + "/DCIM";
    WriteFile(mount->BackingPath() + "/a.mp4", "data");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);

    EXPECT_EQ(GetAttributes(file).value, 0u);
    ASSERT_EQ(SetAttributes(file, ATTR_RO | ATTR_HIDDEN), 0);
    EXPECT_EQ(GetAttributes(file).value, std::uint32_t {ATTR_RO | ATTR_HIDDEN});
    // The mount's zero attribute timeout lets the mode change made by the ioctl show in this very
    // stat.
    EXPECT_EQ(Mode(file), S_IFREG | 0555);
    ASSERT_EQ(SetAttributes(file, ATTR_HIDDEN), 0);
    // ATTR_HIDDEN stays, but without ATTR_RO the write bits return.
    EXPECT_EQ(Mode(file), S_IFREG | 0755);

    EXPECT_EQ(GetAttributes(folder).value, std::uint32_t {ATTR_DIR});
    ASSERT_EQ(SetAttributes(folder, ATTR_HIDDEN | ATTR_RO), 0);
    EXPECT_EQ(GetAttributes(folder).value, std::uint32_t {ATTR_DIR | ATTR_HIDDEN | ATTR_RO});
    // Read-only on a folder is kept as an attribute yet leaves its mode alone.
    EXPECT_EQ(Mode(folder), S_IFDIR | 0755);

    // The mount point itself takes no attributes.
    EXPECT_EQ(SetAttributes(mount->Path(), ATTR_HIDDEN), EINVAL);
}

TEST(CFuseMount, VfatLikeAttributesFollowRenameAndGoWithUnlink)
{
    const auto mount = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(mount);
    const std::string from = mount->Path() + "/DCIM";
    const std::string to = mount->Path() + "/Saved";
    ASSERT_EQ(::mkdir(from.c_str(), 0755), 0);
    WriteFile(from + "/a.mp4", "data");
    ASSERT_EQ(SetAttributes(from + "/a.mp4", ATTR_HIDDEN), 0);
    ASSERT_EQ(::rename(from.c_str(), to.c_str()), 0);
    // The attribute moves with the folder's contents on rename.
    EXPECT_EQ(GetAttributes(to + "/a.mp4").value & ATTR_HIDDEN, ATTR_HIDDEN);

    ASSERT_EQ(::mkdir(from.c_str(), 0755), 0);
    WriteFile(from + "/a.mp4", "data");
    // A new file under the old name starts without the attribute, and likewise below after an
    // unlink.
    EXPECT_EQ(GetAttributes(from + "/a.mp4").value & ATTR_HIDDEN, 0u);

    ASSERT_EQ(::unlink((to + "/a.mp4").c_str()), 0);
    WriteFile(to + "/a.mp4", "data");
    EXPECT_EQ(GetAttributes(to + "/a.mp4").value & ATTR_HIDDEN, 0u);
}

TEST(CFuseMount, VfatLikeWithoutIoctlAnswersNotATypewriter)
{
    const auto mount = CFuseMount::VfatLike({.attributeIoctl = false});
    TAVREL_REQUIRE_FUSE(mount);
    WriteFile(mount->Path() + "/a.mp4", "data");
    EXPECT_EQ(GetAttributes(mount->Path() + "/a.mp4").error, ENOTTY);
    // ENOTTY comes before the EINVAL that the root would give with the ioctl on.
    EXPECT_EQ(SetAttributes(mount->Path(), ATTR_DIR), ENOTTY);
}

TEST(CFuseMount, VfatLikeListsNoEntryTypes)
{
    const auto mount = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(mount);
    WriteFile(mount->BackingPath() + "/a.mp4", "data");
    ::mkdir((mount->BackingPath() + "/DCIM").c_str(), 0755);
    // Made in the backing folder because the file system refuses links made through the mount.
    ASSERT_EQ(::symlink("a.mp4", (mount->BackingPath() + "/link.mp4").c_str()), 0);

    std::map<std::string, unsigned char> types;
    DIR* dir = ::opendir(mount->Path().c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir))
        types[entry->d_name] = entry->d_type;
    ::closedir(dir);

    const std::map<std::string, unsigned char> expected {
        {".", DT_UNKNOWN}, {"..", DT_UNKNOWN}, {"a.mp4", DT_UNKNOWN}, {"DCIM", DT_UNKNOWN}, {"link.mp4", DT_UNKNOWN}};
    // Every entry, . and .. included, is listed as DT_UNKNOWN, so callers must stat to learn the
    // type.
    EXPECT_EQ(types, expected);
    EXPECT_TRUE(S_ISLNK(Mode(mount->Path() + "/link.mp4")));
    // Reading through the link follows it to a.mp4.
    EXPECT_EQ(ReadFile(mount->Path() + "/link.mp4"), "data");
}

TEST(CFuseMount, VfatLikeFailsReadsFromTheOffset)
{
    const auto mount = CFuseMount::VfatLike({.failReadsFrom = 5000});
    TAVREL_REQUIRE_FUSE(mount);
    std::string content(12000, '\0');
    // A repeating a–z pattern, so bytes from a wrong offset would not compare equal.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>('a' + i % 26);
    WriteFile(mount->BackingPath() + "/a.mp4", content);

    const int fd = ::open((mount->Path() + "/a.mp4").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string buffer(content.size(), '\0');
    // Bytes 4000 to 4099 end before 5000, so this read succeeds in full.
    EXPECT_EQ(::pread(fd, buffer.data(), 100, 4000), 100);
    EXPECT_EQ(buffer.substr(0, 100), content.substr(4000, 100));
    // A read across the offset gets the bytes before it, the next one the error.
    ASSERT_EQ(::pread(fd, buffer.data(), buffer.size(), 0), 5000);
    EXPECT_EQ(buffer.substr(0, 5000), content.substr(0, 5000));
    EXPECT_EQ(::pread(fd, buffer.data(), 100, 5000), -1);
    EXPECT_EQ(errno, EIO);
    // Every offset past 5000 fails, not only the first one.
    EXPECT_EQ(::pread(fd, buffer.data(), 100, 9000), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
}

TEST(CFuseMount, VfatLikeRefusesLinksAndOwnersButRenamesOverTargets)
{
    const auto mount = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(mount);
    const std::string a = mount->Path() + "/a.mp4";
    const std::string b = mount->Path() + "/b.mp4";
    WriteFile(a, "new");
    WriteFile(b, "old");
    EXPECT_EQ(ErrorOf(::link(a.c_str(), (mount->Path() + "/c.mp4").c_str())), EPERM);
    EXPECT_EQ(ErrorOf(::chown(a.c_str(), ::getuid() + 1, static_cast<gid_t>(-1))), EPERM);
    // A chown to the owner and group the file already has is allowed.
    EXPECT_EQ(ErrorOf(::chown(a.c_str(), ::getuid(), ::getgid())), 0);
    // Rename replaces an existing target.
    ASSERT_EQ(::rename(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(ReadFile(b), "new");
    EXPECT_FALSE(std::filesystem::exists(a));
}

TEST(CFuseMount, FatImageWritesIntoTheImage)
{
    const auto mount = CFuseMount::FatImage(8192);
    TAVREL_REQUIRE_FUSE(mount);
    struct statfs fs {};
    ASSERT_EQ(::statfs(mount->Path().c_str(), &fs), 0);
    // FUSE_SUPER_MAGIC shows the path is served by the FUSE mount, not by the folder below it.
    EXPECT_EQ(fs.f_type, FUSE_SUPER_MAGIC);

    const std::string content = "recording 20261212-143700";
    ASSERT_EQ(::mkdir((mount->Path() + "/DCIM").c_str(), 0755), 0);
    WriteFile(mount->Path() + "/DCIM/a.mp4", content);
    EXPECT_EQ(ReadFile(mount->Path() + "/DCIM/a.mp4"), content);
    // The raw image is read whole; the file's bytes must appear in it unencoded.
    EXPECT_NE(ReadFile(mount->BackingPath()).find(content), std::string::npos);
}

TEST(CFuseMount, DestructorLeavesNothingBehind)
{
    for (const bool fat : {false, true}) {
        SCOPED_TRACE(fat ? "fat image" : "vfat-like");
        auto mount = fat ? CFuseMount::FatImage(8192) : CFuseMount::VfatLike({});
        TAVREL_REQUIRE_FUSE(mount);
        const std::string path = mount->Path();
        // The mount point is root_/mnt, so its parent is the temporary folder the destructor must
        // remove.
        const std::string root = std::filesystem::path(path).parent_path();
        // A file still open keeps the mount busy: it has to go anyway.
        const int fd = ::open((path + "/a.mp4").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(IsFuseMountPoint(path));
        // The destructor runs while the file is still open, so it takes the busy path: SIGTERM and
        // a lazy detach.
        mount.reset();
        ::close(fd);
        EXPECT_FALSE(IsFuseMountPoint(path));
        EXPECT_FALSE(std::filesystem::exists(root));
        // The auto-unmount helper may still be running, hence the wait rather than an immediate
        // check.
        EXPECT_TRUE(GoneWithin(std::chrono::seconds(2), [&] { return ProcessMentions(root); }));
    }
}

TEST(CFuseMount, FailedMountSaysWhy)
{
    // A size of 0 makes mkfs.vfat fail, and its message must reach LastFailure.
    EXPECT_EQ(CFuseMount::FatImage(0), nullptr);
    EXPECT_NE(CFuseMount::LastFailure().find("mkfs.vfat"), std::string::npos) << CFuseMount::LastFailure();
}

TEST(CFuseMount, MountGoesWithACrashedTest)
{
    // Made first so that the test is skipped or failed here when FUSE is unusable, before the
    // child would fork.
    const auto working = CFuseMount::VfatLike({});
    TAVREL_REQUIRE_FUSE(working);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t test = ::fork();
    if (test == 0) {
        // Dies with its mount alive, as a crashing test would.
        const auto mount = CFuseMount::VfatLike({});
        const std::string path = mount ? mount->Path() : std::string();
        (void)!::write(channel[1], path.data(), path.size());
        ::raise(SIGKILL);
    }
    ::close(channel[1]);
    char buffer[4096];
    // The parent closed its write end first, so this returns 0 rather than blocking when the child
    // wrote nothing and died.
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    ::close(channel[0]);
    ::waitpid(test, nullptr, 0);
    ASSERT_GT(n, 0);
    const std::string path(buffer, static_cast<std::size_t>(n));

    // Both the mount and the daemon (whose command line names the path) must be gone within 5 s.
    EXPECT_TRUE(GoneWithin(std::chrono::seconds(5), [&] { return IsFuseMountPoint(path) || ProcessMentions(path); }));
    // Cleanup whatever the outcome, so a failed run leaves no mount or folder behind.
    if (IsFuseMountPoint(path))
        ::umount2(path.c_str(), MNT_DETACH);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(CFuseMount, MountsBelowAFolderNameWithSpaces)
{
    const char* previous = std::getenv("TMPDIR");
    const std::string saved = previous ? previous : "";
    // A folder with spaces, so the mount point appears octal-escaped in /proc/self/mounts and
    // IsFuseMountPoint must match that form.
    const std::string base = std::filesystem::temp_directory_path() / ("tavrel fuse " + std::to_string(::getpid()));
    std::filesystem::create_directory(base);
    ::setenv("TMPDIR", base.c_str(), 1);
    auto mount = CFuseMount::VfatLike({});
    // Restored before TAVREL_REQUIRE_FUSE, which may leave the test early.
    previous ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    TAVREL_REQUIRE_FUSE(mount);
    const std::string path = mount->Path();
    EXPECT_TRUE(IsFuseMountPoint(path));
    mount.reset();
    EXPECT_FALSE(IsFuseMountPoint(path));
    // The destructor removed its whole temporary folder below base.
    EXPECT_TRUE(std::filesystem::is_empty(base));
    std::filesystem::remove_all(base);
}
