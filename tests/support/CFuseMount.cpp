#include "support/CFuseMount.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMountTimeout = 5s;
constexpr auto kBusyRetryTime = 1s;
constexpr auto kExitTimeout = 1s;
constexpr auto kPollInterval = 10ms;

// Caches off so that every stat reaches the file system: an attribute change
// made through an ioctl must show in the next stat. The kernel checks access
// against the modes the file system reports, as it does on vfat.
constexpr const char* kVfatLikeMountOptions =
    "default_permissions,hard_remove,auto_unmount,attr_timeout=0,entry_timeout=0,negative_timeout=0,"
    "fsname=tavrel-vfatlike";

thread_local std::string lastFailure;

std::unique_ptr<CFuseMount> Fail(std::string why)
{
    lastFailure = std::move(why);
    return nullptr;
}

// Like the shell's lookup, then the system folders a user's PATH may lack
// (mkfs.vfat lives in /usr/sbin).
std::string FindProgram(const std::string& name)
{
    const char* pathVariable = std::getenv("PATH");
    std::stringstream folders(std::string(pathVariable ? pathVariable : "") + ":/usr/sbin:/sbin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + '/' + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

const std::string& Fusermount()
{
    static const std::string path = FindProgram("fusermount");
    return path;
}

// Why no FUSE file system can be mounted at all, or empty.
std::string MissingPrerequisite()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::string("/dev/fuse cannot be opened (") + std::strerror(errno) + ")";
    ::close(fd);
    if (Fusermount().empty())
        return "fusermount is not installed (Debian package fuse)";
    return {};
}

std::string MissingImageTools()
{
    if (FindProgram("mkfs.vfat").empty())
        return "mkfs.vfat is not installed (Debian package dosfstools)";
    if (FindProgram("fusefat").empty())
        return "fusefat is not installed (Debian package fusefat)";
    return {};
}

std::string MakeTemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavrel-fuse-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    // The kernel lists mount points by their real path.
    char resolved[PATH_MAX];
    return ::realpath(pattern.c_str(), resolved) ? resolved : pattern;
}

// Starts `command` with its output going to `log`. With `stopWithTest` the
// child gets SIGTERM when this process dies, so a crashed test leaves no
// daemon behind (FUSE daemons unmount on SIGTERM).
pid_t Spawn(const std::vector<std::string>& command, const std::string& log, bool stopWithTest)
{
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (stopWithTest && (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent))
            ::_exit(127);
        if (in >= 0)
            ::dup2(in, STDIN_FILENO);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        // A test's file left open on a mount would keep that mount busy for as
        // long as the child lives.
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (out >= 0)
        ::close(out);
    if (in >= 0)
        ::close(in);
    return pid;
}

// True when `pid` ended within `timeout` (and is reaped).
bool WaitForExit(pid_t pid, Clock::duration timeout, int* status = nullptr)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int wstatus = 0;
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) {
            if (status)
                *status = wstatus;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Runs `command` to its end; true when it exited with 0.
bool Run(const std::vector<std::string>& command, const std::string& log)
{
    const pid_t pid = Spawn(command, log, false);
    if (pid < 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string EndText(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

std::string LogText(const std::string& log)
{
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kTail = 600;
    if (text.size() > kTail)
        text = "..." + text.substr(text.size() - kTail);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "no output" : text;
}

// FUSE daemons mount first and set up their signal handlers after that; until
// then SIGTERM would end one without unmounting.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// A path as /proc/self/mounts writes it.
std::string MountTableName(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            escaped += octal;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

CFuseMount::CFuseMount(std::string root, std::string backing)
    : root_(std::move(root)), mountPoint_(root_ + "/mnt"), backing_(std::move(backing)), daemonLog_(root_ + "/daemon.log")
{
}

const std::string& CFuseMount::LastFailure()
{
    return lastFailure;
}

std::unique_ptr<CFuseMount> CFuseMount::FatImage(std::uint32_t sizeKiB)
{
    if (std::string missing = MissingPrerequisite(); !missing.empty())
        return Fail(missing);
    if (std::string missing = MissingImageTools(); !missing.empty())
        return Fail(missing);
    const std::string mkfs = FindProgram("mkfs.vfat");
    const std::string fusefat = FindProgram("fusefat");
    const std::string root = MakeTemporaryFolder();
    if (root.empty())
        return Fail("no temporary folder can be made");
    std::unique_ptr<CFuseMount> mount(new CFuseMount(root, root + "/card.img"));
    const std::string mkfsLog = root + "/mkfs.log";
    if (!Run({mkfs, "-C", mount->backing_, std::to_string(sizeKiB)}, mkfsLog))
        return Fail("mkfs.vfat could not make a " + std::to_string(sizeKiB) + " KiB image: " + LogText(mkfsLog));
    // fusefat mounts read-only unless told rw+.
    if (!mount->Mount({fusefat, "-f", "-s", "-o", "rw+,auto_unmount", mount->backing_, mount->mountPoint_}))
        return nullptr;
    return mount;
}

std::unique_ptr<CFuseMount> CFuseMount::VfatLike(const VfatLikeOptions& options)
{
    if (std::string missing = MissingPrerequisite(); !missing.empty())
        return Fail(missing);
    const std::string program = TAVREL_VFATLIKE_FS;
    if (::access(program.c_str(), X_OK) != 0)
        return Fail(program + " is not built");
    const std::string root = MakeTemporaryFolder();
    if (root.empty())
        return Fail("no temporary folder can be made");
    std::unique_ptr<CFuseMount> mount(new CFuseMount(root, root + "/backing"));
    if (::mkdir(mount->backing_.c_str(), 0755) != 0)
        return Fail("the backing folder cannot be made");
    char mask[8];
    std::snprintf(mask, sizeof mask, "%o", options.mask & 0777);
    std::vector<std::string> command {program, mount->backing_, mount->mountPoint_, std::string("--mask=") + mask};
    if (!options.attributeIoctl)
        command.push_back("--no-ioctl");
    if (options.quietChmod)
        command.push_back("--quiet-chmod");
    if (options.failReadsFrom >= 0)
        command.push_back("--fail-reads-from=" + std::to_string(options.failReadsFrom));
    command.insert(command.end(), {"-f", "-s", "-o", kVfatLikeMountOptions});
    if (!mount->Mount(command))
        return nullptr;
    return mount;
}

bool CFuseMount::Mount(const std::vector<std::string>& command)
{
    if (::mkdir(mountPoint_.c_str(), 0755) != 0) {
        lastFailure = "the mount point cannot be made";
        return false;
    }
    daemon_ = Spawn(command, daemonLog_, true);
    if (daemon_ < 0) {
        lastFailure = "no process can be started";
        return false;
    }
    const auto deadline = Clock::now() + kMountTimeout;
    while (!IsMounted() || !CatchesSigterm(daemon_)) {
        int status = 0;
        if (WaitForExit(daemon_, 0s, &status)) {
            daemon_ = -1;
            lastFailure = command.front() + " ended (" + EndText(status) + ") without mounting: " + LogText(daemonLog_);
            return false;
        }
        if (Clock::now() >= deadline) {
            lastFailure = command.front() + " did not mount within " + std::to_string(kMountTimeout.count()) +
                          " s: " + LogText(daemonLog_);
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool CFuseMount::IsMounted() const
{
    return IsFuseMountPoint(mountPoint_);
}

bool CFuseMount::Unmount()
{
    const std::string log = root_ + "/fusermount.log";
    // Busy while something still has a file or folder on it open.
    const auto deadline = Clock::now() + kBusyRetryTime;
    while (IsMounted() && Clock::now() < deadline) {
        if (!Run({Fusermount(), "-u", "-q", mountPoint_}, log))
            std::this_thread::sleep_for(50ms);
    }
    return !IsMounted();
}

void CFuseMount::StopDaemon(Clock::duration grace)
{
    if (daemon_ < 0)
        return;
    if (!WaitForExit(daemon_, grace)) {
        ::kill(daemon_, SIGTERM);
        if (!WaitForExit(daemon_, kExitTimeout)) {
            ::kill(daemon_, SIGKILL);
            WaitForExit(daemon_, kExitTimeout);
        }
    }
    daemon_ = -1;
}

CFuseMount::~CFuseMount()
{
    // When the mount stays busy, e.g. a failed test left a file open, SIGTERM
    // makes the daemon detach it lazily; the open files fail from then on.
    const bool unmounted = Unmount();
    StopDaemon(unmounted ? kExitTimeout : 0s);
    const auto deadline = Clock::now() + kExitTimeout;
    while (IsMounted() && Clock::now() < deadline)
        std::this_thread::sleep_for(kPollInterval);
    if (IsMounted()) {
        // Removing the folder now would reach into the mounted file system.
        std::fprintf(stderr, "CFuseMount: %s stays mounted\n", mountPoint_.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

bool IsFuseMountPoint(const std::string& path)
{
    const std::string name = MountTableName(path);
    std::ifstream table("/proc/self/mounts");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        fields >> device >> mountPoint >> type;
        if (mountPoint == name && type.starts_with("fuse"))
            return true;
    }
    return false;
}

std::string FuseUnavailableReason()
{
    static const std::string reason = [] {
        const auto trial = CFuseMount::VfatLike({});
        return trial ? MissingImageTools() : CFuseMount::LastFailure();
    }();
    return reason;
}
