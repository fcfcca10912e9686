/*
 * Runs an event handler's body so that any exception it throws is logged at error level, handed to
 * the status line as text, and reported as false.
 */
#include "support/handlerguard.h"

#include "support/logger.h"

#include <exception>

std::string ErrorStatusText(const std::string& message) {
    return "Status: Error - " + message;
}

namespace {
void Report(const std::string& handler, const std::string& message, const StatusSink& showStatus) {
    Error(handler + ": " + message);
    if (showStatus) showStatus(ErrorStatusText(message));
}
} // namespace

bool RunGuarded(const std::string& handler, const std::function<void()>& body,
                const StatusSink& showStatus) {
    // Taken before body runs, so that Enters the throw left without their Pop are cut back to this
    // depth.
    const int depth = ProcedureDepth();
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        PopToDepth(depth);
        Report(handler, e.what(), showStatus);
    } catch (...) {
        PopToDepth(depth);
        Report(handler, "unexpected error", showStatus);
    }
    return false;
}
