// What loading content into objects works with, without the JSON library itself: the JSON type's
// name, the loader's context (errors with the place, deferred links, templates), the original-to-copy
// map of a template copy, and the field codec template that codecs specialise (FieldCodec.h).
#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class GameObject;
using Json = nlohmann::json;

// What field loaders may ask of the loader: errors with the current place, deferred links.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  [[noreturn]] virtual void fail(const std::string& message) = 0;
  // Resolves "#id" or "#id/Child/Path" once every object of the file exists.
  virtual void resolveObjectLater(std::string ref, std::function<void(GameObject*)> assign) = 0;
  // The prototype root of a template file ("obstacles/hinge"), loaded on first use.
  virtual GameObject* templateRoot(const std::string& name) = 0;
  // The templates of one folder ("sections/Easy" → "sections/Easy/01-x", ...), in file name order.
  virtual std::vector<std::string> templatesIn(const std::string& folder) {
    fail("template folders cannot be listed here: \"" + folder + "\"");
    return {};
  }
  // Path segments for error messages.
  virtual void push(std::string segment) = 0;
  virtual void pop() = 0;
};

struct PathScope {
  PathScope(LoadContext& c, std::string s) : ctx(c) { ctx.push(std::move(s)); }
  ~PathScope() { ctx.pop(); }
  LoadContext& ctx;
};

// Original object → its copy, for remapping links when a template is copied.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  GameObject* map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const;  // same-index component on the copied object
};

// How a field type reads from JSON and copies into a template copy (FieldCodec.h has the common ones).
template <class V, class Enable = void>
struct FieldCodec;

}  // namespace eng
