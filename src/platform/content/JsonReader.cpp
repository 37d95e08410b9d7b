// A DOM builder over nlohmann's event parser: the events carry no depth or place, so this keeps both.
#include "platform/content/JsonReader.h"

#include <utility>
#include <vector>

namespace eng {
namespace {

using Json = nlohmann::json;

class Builder {
 public:
  Builder(std::size_t maxDepth, JsonReadFailure& failure) : maxDepth_(maxDepth), failure_(failure) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::json::exception& e) {
    // A number too large for a double is valid JSON syntax: it is a bad value at its place.
    if (e.id == 406) {
      failure_ = {path(), "the number " + token + " is out of range"};
    } else {
      failure_ = {"", std::string("is not valid JSON: ") + e.what()};
    }
    return false;
  }

  Json take() { return std::move(root_); }

 private:
  struct Open {
    Json* value;
    std::string key;  // of the member being read, in an object
  };

  Json* place(Json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Open& top = open_.back();
    if (top.value->is_array()) {
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    Json& slot = (*top.value)[top.key];
    slot = std::move(v);
    return &slot;
  }
  bool put(Json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Json&& v) {
    if (open_.size() >= maxDepth_) {
      failure_ = {path(), "arrays and objects are nested more than " + std::to_string(maxDepth_) + " deep"};
      return false;
    }
    open_.push_back({place(std::move(v)), {}});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  // The place of the value being read: each open container's key, or index of its open element
  // (the last one, or in the innermost container the next one).
  std::string path() const {
    std::string p;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Open& o = open_[i];
      size_t index = o.value->is_array() ? o.value->size() - (i + 1 < open_.size() ? 1 : 0) : 0;
      p += '/';
      p += o.value->is_array() ? std::to_string(index) : o.key;
    }
    return p;
  }

  std::size_t maxDepth_;
  JsonReadFailure& failure_;
  Json root_;
  std::vector<Open> open_;
};

}  // namespace

std::optional<Json> readJson(std::string_view text, std::size_t maxDepth, JsonReadFailure& failure) {
  Builder builder(maxDepth, failure);
  if (!Json::sax_parse(text, &builder)) return std::nullopt;
  return builder.take();
}

}  // namespace eng
