#pragma once
// A tracking buffer of recent steps in four groups (the last 3, 6 and 6 items of groups 1 to 3, and every
// item of group 4), with a pool of spare items, whose snapshot is a JSON text. Nothing creates one yet.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/base/Clock.h"

namespace Tarvo::Lib {

struct TrackingItem {
    engine::DateTime time; // UTC
    std::string eventName;
    std::string parameter;
};

struct TrackInfo {
    std::vector<TrackingItem> group1, group2, group3, group4;
};

class TrackingInfo {
public:
    // A queue holding at most `capacity` items (below 1: no bound).
    class LocalQueue {
    public:
        explicit LocalQueue(int capacity) : capacity_(capacity) {}
        // The oldest item when a full queue had to make room, else none.
        std::unique_ptr<TrackingItem> Add(std::unique_ptr<TrackingItem> item);
        [[nodiscard]] std::vector<TrackingItem> ToArray() const;
        // Moves every item into the pool.
        void MoveTo(std::vector<std::unique_ptr<TrackingItem>>& pool);
        [[nodiscard]] std::size_t size() const { return items_.size(); }
        [[nodiscard]] int capacity() const { return capacity_; }

    private:
        int capacity_;
        std::deque<std::unique_ptr<TrackingItem>> items_;
    };

    static constexpr int kPoolStart = 5;

    TrackingInfo();

    // Groups 1 to 4; any other group is ignored.
    void AddTrackingItem(int group, const std::string& eventName, const std::string& parameter);
    void AddTrackingItem(int group, EnumEvent e, const std::string& parameter);
    [[nodiscard]] TrackInfo Snapshot() const;
    [[nodiscard]] std::string GetTrackInfo() const;
    [[nodiscard]] std::size_t PoolSize() const { return pool_.size(); }

private:
    std::deque<LocalQueue> groups_; // never moved once made
    std::vector<std::unique_ptr<TrackingItem>> pool_;
};

} // namespace Tarvo::Lib
