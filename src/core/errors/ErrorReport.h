#pragma once
// How core code reports an error to the game's error channel. Until the global store installs its UDP error
// sender, a report goes to the engine log as an error line. Thread-safe: reports may come from any thread.

#include <functional>
#include <string>
#include <string_view>

namespace Tarvo::Lib {

using ErrorSink = std::function<void(const std::string&)>;

// Replaces the sink; an empty sink puts the default (the engine log) back.
void SetErrorSink(ErrorSink sink);

// Hands the text to the installed sink, or writes it as an engine error line.
void ReportError(const std::string& text);

// The error ring's writer: raised events and engine error lines go here ("event call ..."). Until the
// error handler installs its ring, entries are dropped.
void SetRingSink(ErrorSink sink);
void WriteRing(const std::string& text);

// A ring that takes a line in two parts, head then tail, so a writer on a hot path (every raised event)
// builds no string of its own. It replaces a sink set by SetRingSink, and the other way round; an empty
// sink drops entries again.
using RingPartsSink = std::function<void(std::string_view head, std::string_view tail)>;
void SetRingPartsSink(RingPartsSink sink);
// The line head + tail; allocates nothing when the installed ring takes parts.
void WriteRing(std::string_view head, std::string_view tail);

} // namespace Tarvo::Lib
