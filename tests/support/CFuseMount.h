#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// A FUSE file system mounted for one test on a folder of its own below a fresh
// temporary folder; the daemon runs as a child of the test. The destructor
// unmounts, ends the daemon and removes every temporary file, also when the
// test fails. Should the test process die first, the daemon is stopped and
// the mount removed with it (make mounts on a thread that outlives them: the
// daemon is tied to the thread that started it).
class CFuseMount {
public:
    // A new FAT image of `sizeKiB` (mkfs.vfat -C), mounted read-write with fusefat.
    static std::unique_ptr<CFuseMount> FatImage(std::uint32_t sizeKiB = 65536);

    struct VfatLikeOptions {
        unsigned mask = 022;             // like vfat's umask= (fmask and dmask)
        bool attributeIoctl = true;      // answers FAT_IOCTL_GET/SET_ATTRIBUTES (false: ENOTTY, as exfat may)
        std::int64_t failReadsFrom = -1; // >= 0: every read reaching this byte offset of any file fails with EIO
        // What the kernel's vfat really does with a chmod it cannot store:
        // report success and leave the mode alone (false: fail with EPERM).
        bool quietChmod = false;
    };
    // The vfat-like test file system over a new, empty backing folder.
    static std::unique_ptr<CFuseMount> VfatLike(const VfatLikeOptions& options);

    // Why the last factory call of this thread returned nullptr.
    static const std::string& LastFailure();

    ~CFuseMount();
    CFuseMount(const CFuseMount&) = delete;
    CFuseMount& operator=(const CFuseMount&) = delete;

    // The mount point.
    const std::string& Path() const { return mountPoint_; }
    // What the mount serves: the FAT image file, or the vfat-like file
    // system's backing folder (where tests may make what FAT cannot hold, such
    // as symbolic links).
    const std::string& BackingPath() const { return backing_; }

private:
    CFuseMount(std::string root, std::string backing);
    bool Mount(const std::vector<std::string>& command);
    bool IsMounted() const;
    bool Unmount();
    void StopDaemon(std::chrono::steady_clock::duration grace);

    std::string root_;
    std::string mountPoint_;
    std::string backing_;
    std::string daemonLog_;
    pid_t daemon_ = -1;
};

// Empty when FUSE mounts work on this machine; otherwise a sentence saying why.
// The answer is found once (with a trial mount) and kept.
std::string FuseUnavailableReason();

// Whether a FUSE file system is mounted on `path` (as the kernel lists it: a real path).
bool IsFuseMountPoint(const std::string& path);

// For a test that needs `mount`: when it could not be made, the test fails on
// CI (where FUSE must work) and is skipped elsewhere, saying why.
#define TAVREL_REQUIRE_FUSE(mount)                                                              \
    do {                                                                                        \
        if (!(mount)) {                                                                         \
            const std::string tavrelFuseReason_ = "FUSE cannot be used here: " + CFuseMount::LastFailure(); \
            if (std::getenv("CI"))                                                              \
                FAIL() << tavrelFuseReason_;                                                    \
            else                                                                                \
                GTEST_SKIP() << tavrelFuseReason_;                                              \
        }                                                                                       \
    } while (false)
