#pragma once
// A thread that runs an engine of its own (a simulator's worker) may take its error reports and ring
// lines to a channel of its own while a scope stands, instead of the game's one channel: its lines then
// neither mix into another engine's ring nor queue on the one channel's lock. While the scope stands,
// channels installed or removed on that thread leave it alone. Other threads keep the game's channel.

#include <memory>

#include "core/errors/IErrorChannel.h"

namespace Tarvo::Lib {

class ThreadErrorChannelScope {
public:
    // nullptr: the thread's reports go to the engine log as error lines and its ring lines are dropped.
    explicit ThreadErrorChannelScope(std::shared_ptr<IErrorChannel> channel);
    ~ThreadErrorChannelScope();
    ThreadErrorChannelScope(const ThreadErrorChannelScope&) = delete;
    ThreadErrorChannelScope& operator=(const ThreadErrorChannelScope&) = delete;

private:
    bool hadOuter_;
    std::shared_ptr<IErrorChannel> outer_;
};

} // namespace Tarvo::Lib
