// The engine's log: information, warnings and errors, to standard error or a test sink.
#pragma once
#include <functional>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

// Replaces where log lines go (tests capture them); an empty sink restores standard error.
// Returns the sink that was in place.
Sink setSink(Sink sink);

}  // namespace eng::log
