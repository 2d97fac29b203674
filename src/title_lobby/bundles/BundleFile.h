#pragma once
// Writes a downloaded bundle to its file whole: the bytes go to a temporary file beside it, which
// replaces the file only once every byte is on disk, so a failed write, a full disk or a killed process
// leaves no half file and any older file of that name as it was. A full disk (no space, or the quota
// spent) is told apart from other write errors, since the player is told to free space.
//
// Any thread: the stage download writes from a worker thread.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Tarvo::LobbyScene {

class BundleFile {
public:
    enum class Outcome { Written, DiskFull, Failed };
    struct WriteResult {
        Outcome outcome = Outcome::Failed;
        std::string error; // names the file and the system's reason; empty when written
        [[nodiscard]] bool ok() const { return outcome == Outcome::Written; }
    };

    static WriteResult Write(const std::string& path, std::string_view bytes);
    // Removes a file; true when it is gone (or was never there).
    static bool Remove(const std::string& path);
    [[nodiscard]] static bool Exists(const std::string& path);
    // Makes the folder and its parents; true when it stands.
    static bool MakeFolder(const std::string& path);

    // For tests: an errno that the next writes fail with (0: none), as a full or broken disk would.
    static void SetWriteFault(int errnoValue) { writeFault_.store(errnoValue); }
    // For tests: the thread of the last write.
    [[nodiscard]] static std::thread::id LastWriter() { return lastWriter_.load(); }

private:
    static inline std::atomic<int> writeFault_{0};
    static inline std::atomic<std::thread::id> lastWriter_{};
};

} // namespace Tarvo::LobbyScene
