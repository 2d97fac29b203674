#pragma once
// A disk under the records' database for one test: the process's default SQLite file layer while it
// lives, passing everything to the real one except what the test asks of the write-ahead log. Its
// syncs can be held until the test lets them through, and its writes or syncs refused, as a full or
// failing disk would. One at a time in a process.

#include <condition_variable>
#include <mutex>

struct sqlite3_vfs;

namespace webserver::test {

class TestDisk {
public:
    TestDisk();
    ~TestDisk();
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    // From now on every sync of the log waits for a permit (Allow), or until Release.
    void Hold();
    void Allow(int syncs);
    void Release();
    // The syncs waiting for a permit, and those done since the disk was made.
    [[nodiscard]] int Waiting();
    [[nodiscard]] int Syncs();
    // Waits up to `seconds` until `n` syncs wait for a permit.
    [[nodiscard]] bool WaitForWaiting(int n, double seconds = 10);

    enum class Refuse { Nothing, Writes, Syncs };
    // Writes refused as a full disk refuses them; syncs as a failing one.
    void SetRefuse(Refuse what);

    // For the file layer, before a sync or a write of the log: waits for a permit while holding;
    // SQLITE_OK to go on, else the code to fail with.
    [[nodiscard]] int BeforeSync();
    [[nodiscard]] int BeforeWrite();
    void Synced(bool ok);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    int permits_ = 0;
    int waiting_ = 0;
    int synced_ = 0;
    Refuse refuse_ = Refuse::Nothing;
    sqlite3_vfs* vfs_;
};

} // namespace webserver::test
