// Reading a whole file into memory with the C library (the engine uses no iostreams: they weigh a lot
// in the browser build).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> readFileText(const std::filesystem::path& path);

}  // namespace eng
