#pragma once
// A plot's social record: when a spin brought one of its social symbols, and the spins since the record
// before. Plots keep spare records in a pool and reuse them.

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Tarvo::StageKernel {

struct SocialData {
    std::int64_t wTime = 0; // unix seconds, UTC
    int wSpin = 0;
};

// A plot's social records and their spares, behind one lock: the socket act client hands them back from
// its own thread while spins add them on the main thread.
struct SocialBook {
    std::mutex mutex;
    std::vector<SocialData> socialRecord;
    std::deque<SocialData> socialPool;

    explicit SocialBook(int spares = 5) { socialPool.resize(static_cast<std::size_t>(spares)); }
    // A record of now with the spins since the last one, from the pool when it has one.
    void Add(std::int64_t wTime, int wSpin) {
        std::lock_guard lock(mutex);
        SocialData record;
        if (!socialPool.empty()) {
            record = socialPool.front();
            socialPool.pop_front();
        }
        record.wTime = wTime;
        record.wSpin = wSpin;
        socialRecord.push_back(record);
    }
    // Every record back into the pool, in order.
    void SendAction() {
        std::lock_guard lock(mutex);
        for (const SocialData& r : socialRecord) socialPool.push_back(r);
        socialRecord.clear();
    }
    [[nodiscard]] std::vector<SocialData> Records() {
        std::lock_guard lock(mutex);
        return socialRecord;
    }
};

} // namespace Tarvo::StageKernel
