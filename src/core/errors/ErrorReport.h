#pragma once
// How core code reports an error to the game's error channel. Until the global store installs its UDP error
// sender, a report goes to the engine log as an error line. Thread-safe: reports may come from any thread.

#include <functional>
#include <string>

namespace Tarvo::Lib {

using ErrorSink = std::function<void(const std::string&)>;

// Replaces the sink; an empty sink puts the default (the engine log) back.
void SetErrorSink(ErrorSink sink);
// The installed sink; empty while the default serves.
[[nodiscard]] ErrorSink GetErrorSink();

// Hands the text to the installed sink, or writes it as an engine error line.
void ReportError(const std::string& text);

// The error ring's writer: raised events and engine error lines go here ("event call ..."). Until the
// error handler installs its ring, entries are dropped.
void SetRingSink(ErrorSink sink);
[[nodiscard]] ErrorSink GetRingSink();
void WriteRing(const std::string& text);

} // namespace Tarvo::Lib
