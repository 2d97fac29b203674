#pragma once
// The game's one error channel and how core code reaches it. The error handler installs its channel when
// it comes up and removes it when it goes; until then a report goes to the engine log as an error line
// and ring lines are dropped. Thread-safe: reports may come from any thread.

#include <memory>
#include <string>
#include <string_view>

#include "core/errors/IErrorChannel.h"

namespace Tarvo::Lib {

// Replaces the installed channel; nullptr removes it.
void InstallErrorChannel(std::shared_ptr<IErrorChannel> channel);
// Removes `channel` if it is still the installed one: a handler that goes leaves a newer one alone.
void RemoveErrorChannel(const IErrorChannel* channel);
// The installed channel, or nullptr. A report in flight keeps its channel alive while another replaces it.
[[nodiscard]] std::shared_ptr<IErrorChannel> CurrentErrorChannel();

// Sends the text as an error report through the channel, or writes it as an engine error line.
void ReportError(const std::string& text);

// The error ring's writer: raised events go here ("event call ..."); dropped without a channel.
void WriteRing(const std::string& text);
// The line head + tail, for writers on a hot path (every raised event): builds no string of its own when
// the channel's ring takes parts, as the error handler's does.
void WriteRing(std::string_view head, std::string_view tail);

} // namespace Tarvo::Lib
