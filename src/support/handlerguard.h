#pragma once
// Every event handler of the windows runs its body through RunGuarded, so that an error (a
// file that cannot be read, an index past one of the tree's bounds) ends only that handler:
// it is logged at error level and shown on the status line, and the program goes on.
#include <functional>
#include <string>

using StatusSink = std::function<void(const std::string&)>;

// The status line's text for an error that ended a handler.
std::string ErrorStatusText(const std::string& message);

// Runs body; on an exception logs "<handler>: <message>" at error level and hands
// ErrorStatusText(message) to showStatus (when given). True when body ran to its end.
bool RunGuarded(const std::string& handler, const std::function<void()>& body,
                const StatusSink& showStatus);
