#include "TestDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <new>

namespace webserver::test {
namespace {

constexpr const char* kName = "tarvo-test-disk";

sqlite3_vfs* realVfs = nullptr;
TestDisk* disk = nullptr;

// The real file follows this header in the space SQLite gives each open file.
struct DiskFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool log; // the write-ahead log
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<DiskFile*>(f)->real; }
bool IsLog(sqlite3_file* f) { return reinterpret_cast<DiskFile*>(f)->log; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (IsLog(f)) {
        if (const int rc = disk->BeforeWrite(); rc != SQLITE_OK) return rc;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (!IsLog(f)) return Real(f)->pMethods->xSync(Real(f), flags);
    if (const int rc = disk->BeforeSync(); rc != SQLITE_OK) return rc;
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    disk->Synced(rc == SQLITE_OK);
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<DiskFile*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    // The real layer's methods are version 3 (shared memory, fetch): so are these.
    if (file->real->pMethods != nullptr) file->base.pMethods = &kMethods;
    return rc;
}

sqlite3_vfs vfs{};

} // namespace

TestDisk::TestDisk() : vfs_(&vfs) {
    EXPECT_EQ(disk, nullptr) << "one test disk at a time";
    realVfs = sqlite3_vfs_find(nullptr);
    // Everything but the opening of a file is the real layer's own (its calls read nothing of the
    // layer but what is copied here).
    vfs = *realVfs;
    vfs.zName = kName;
    vfs.szOsFile = static_cast<int>(sizeof(DiskFile)) + realVfs->szOsFile;
    vfs.xOpen = Open;
    vfs.pNext = nullptr;
    disk = this;
    EXPECT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
}

TestDisk::~TestDisk() {
    Release();
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(realVfs, 1);
    disk = nullptr;
}

void TestDisk::Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void TestDisk::Allow(int syncs) {
    std::lock_guard lock(mutex_);
    permits_ += syncs;
    changed_.notify_all();
}

void TestDisk::Release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
}

int TestDisk::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_;
}

int TestDisk::Syncs() {
    std::lock_guard lock(mutex_);
    return synced_;
}

bool TestDisk::WaitForWaiting(int n, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return waiting_ == n; });
}

void TestDisk::SetRefuse(Refuse what) {
    std::lock_guard lock(mutex_);
    refuse_ = what;
}

int TestDisk::BeforeSync() {
    std::unique_lock lock(mutex_);
    if (refuse_ == Refuse::Syncs) return SQLITE_IOERR_FSYNC;
    if (!holding_) return SQLITE_OK;
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return permits_ > 0 || !holding_; });
    if (permits_ > 0) --permits_;
    --waiting_;
    changed_.notify_all();
    // A refusal set while it waited holds for it too.
    return refuse_ == Refuse::Syncs ? SQLITE_IOERR_FSYNC : SQLITE_OK;
}

int TestDisk::BeforeWrite() {
    std::lock_guard lock(mutex_);
    return refuse_ == Refuse::Writes ? SQLITE_FULL : SQLITE_OK;
}

void TestDisk::Synced(bool ok) {
    std::lock_guard lock(mutex_);
    if (ok) ++synced_;
}

} // namespace webserver::test
