// Reading JSON text with a nesting limit, and saying where in the document a bad number stands.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct JsonReadFailure {
  // A JSON pointer ("/objects/0/position/1") to the value at fault; empty for the whole text.
  std::string where;
  std::string message;
};

// Parses `text`, refusing arrays and objects nested more than `maxDepth` deep (the parsed document
// is walked recursively later on, so depth costs stack) and numbers that do not fit a double.
std::optional<nlohmann::json> readJson(std::string_view text, std::size_t maxDepth, JsonReadFailure& failure);

}  // namespace eng
