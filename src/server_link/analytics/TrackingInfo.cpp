/*
 * Keeps recent steps in four queues and writes them out as one JSON text. AddTrackingItem takes a
 * spare item from the pool, stamps and fills it, and hands it to its group's queue; the item that
 * queue pushes out returns to the pool. Snapshot copies the items, so GetTrackInfo formats without
 * touching the queues.
 */
#include "server_link/analytics/TrackingInfo.h"

#include <nlohmann/json.hpp>

#include "core/text/TextFormat.h"

namespace Tarvo::Lib {

std::unique_ptr<TrackingItem> TrackingInfo::LocalQueue::Add(std::unique_ptr<TrackingItem> item) {
    std::unique_ptr<TrackingItem> out;
    // The first test also keeps front() off an empty queue: with capacity 0 the size test alone
    // would hold at once. With capacity 3, the fourth item pushes out the first.
    if (capacity_ >= 1 && items_.size() >= static_cast<std::size_t>(capacity_)) {
        out = std::move(items_.front());
        items_.pop_front();
    }
    items_.push_back(std::move(item));
    return out;
}

std::vector<TrackingItem> TrackingInfo::LocalQueue::ToArray() const {
    std::vector<TrackingItem> out;
    out.reserve(items_.size());
    for (const auto& i : items_) out.push_back(*i);
    return out;
}

void TrackingInfo::LocalQueue::MoveTo(std::vector<std::unique_ptr<TrackingItem>>& pool) {
    for (auto& i : items_) pool.push_back(std::move(i));
    // The moved-from pointers left in the queue are null, and ToArray would dereference them.
    items_.clear();
}

TrackingInfo::TrackingInfo() {
    for (int capacity : {3, 6, 6, 0}) groups_.emplace_back(capacity);
    for (int i = 0; i < kPoolStart; ++i) pool_.push_back(std::make_unique<TrackingItem>());
}

void TrackingInfo::AddTrackingItem(int group, const std::string& eventName, const std::string& parameter) {
    if (group < 1 || group > 4) return;
    std::unique_ptr<TrackingItem> item;
    if (!pool_.empty()) {
        item = std::move(pool_.back());
        pool_.pop_back();
    } else {
        item = std::make_unique<TrackingItem>();
    }
    // All three fields are overwritten, so a recycled item needs no clearing when it enters the
    // pool.
    item->time = engine::Clock::UtcNow();
    item->eventName = eventName;
    item->parameter = parameter;
    if (auto old = groups_[static_cast<std::size_t>(group - 1)].Add(std::move(item))) pool_.push_back(std::move(old));
}

void TrackingInfo::AddTrackingItem(int group, EnumEvent e, const std::string& parameter) {
    AddTrackingItem(group, std::string(EnumEventName(e)), parameter);
}

TrackInfo TrackingInfo::Snapshot() const {
    return {groups_[0].ToArray(), groups_[1].ToArray(), groups_[2].ToArray(), groups_[3].ToArray()};
}

std::string TrackingInfo::GetTrackInfo() const {
    using Json = nlohmann::ordered_json;
    const auto group = [](const std::vector<TrackingItem>& items) {
        Json a = Json::array();
        for (const auto& i : items) {
            const engine::DateTime& t = i.time;
            // Year 2024, month 3, day 5 at 7:08:09 gives "2024-03-05T07:08:09Z".
            a.push_back(Json{{"time", TextFormat::Format("{0}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", t.year, t.month,
                                                         t.day, t.hour, t.minute, t.second)},
                             {"eventName", i.eventName},
                             {"parameter", i.parameter}});
        }
        return a;
    };
    const TrackInfo s = Snapshot();
    Json j = Json::object();
    j["group1"] = group(s.group1);
    j["group2"] = group(s.group2);
    j["group3"] = group(s.group3);
    j["group4"] = group(s.group4);
    return j.dump();
}

} // namespace Tarvo::Lib
