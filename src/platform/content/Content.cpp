// Content loading: JSON scenes and templates become objects through the class field tables.
#include "platform/content/Content.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/content/FileText.h"
#include "platform/content/JsonReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {
// Scenes nest a few levels of objects; loading and copying walk them recursively.
constexpr size_t kMaxContentDepth = 128;
}  // namespace

// Builds the objects of one file, resolving "#id" links once all of them exist.
class ContentLoader : public LoadContext {
 public:
  // One loader serves one file. Its ids, links and path belong to that file alone: a template
  // named here is read by a loader of its own, so both files may use the same id.
  ContentLoader(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

  // The place in the error is path_ as it stands now, so callers open a PathScope for the
  // offending key before they fail.
  [[noreturn]] void fail(const std::string& message) override { throw ContentError(file_, where(), message); }

  // Keeps a copy of the current path, because path_ has moved on by the time the link is resolved
  // and an error must still name where it was written.
  void resolveObjectLater(std::string ref, std::function<void(GameObject*)> assign) override {
    deferred_.push_back({std::move(ref), std::move(assign), path_});
  }

  // Returns the shared prototype that content_ owns, not a fresh object; buildObject copies it
  // before changing anything.
  GameObject* templateRoot(const std::string& name) override {
    try {
      return &content_.prototype(name);
    } catch (const ContentError& e) {
      // Both places matter: where the template was named, and what is wrong inside it.
      fail("template \"" + name + "\" cannot be loaded: " + e.what());
    }
    return nullptr;
  }

  std::vector<std::string> templatesIn(const std::string& folder) override {
    std::vector<std::string> names = content_.templateFolder(folder);
    if (names.empty()) fail("no templates in the folder templates/" + folder);
    return names;
  }

  void push(std::string segment) override { path_.push_back(std::move(segment)); }
  void pop() override { path_.pop_back(); }

  // Builds one object and, by recursion, its children. The template copy comes first so that the
  // properties written here replace the template's, and components exist before overrides look for
  // them. A failure throws out of the whole build, and the unique_ptrs free what was made so far.
  std::unique_ptr<GameObject> buildObject(const Json& j) {
    if (!j.is_object()) fail("expected an object description, found " + jsonTypeName(j));
    static const std::vector<std::string> known = {"name",     "id",       "tag",      "active",
                                                   "position", "rotation", "scale",    "components",
                                                   "children", "template", "override", "layer"};
    // A misspelt key such as "postion" becomes an error here instead of being silently ignored.
    for (auto& [key, _] : j.items())
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        PathScope at(*this, key);
        fail("unknown object property \"" + key + "\"");
      }

    std::unique_ptr<GameObject> obj;
    if (j.contains("template")) {
      PathScope at(*this, "template");
      if (!j["template"].is_string()) fail("expected a template name");
      obj = copyObjectTree(*templateRoot(j["template"].get<std::string>()));
    } else {
      obj = std::make_unique<GameObject>();
    }
    if (j.contains("name")) {
      PathScope at(*this, "name");
      std::string name;
      FieldCodec<std::string>::load(name, j["name"], *this);
      obj->setName(name);
    }
    if (j.contains("tag")) {
      PathScope at(*this, "tag");
      std::string tag;
      FieldCodec<std::string>::load(tag, j["tag"], *this);
      obj->setTag(tag);
    }
    if (j.contains("active")) {
      PathScope at(*this, "active");
      bool active = true;
      FieldCodec<bool>::load(active, j["active"], *this);
      obj->setActive(active);
    }
    if (j.contains("layer")) {
      PathScope at(*this, "layer");
      int layer = 0;
      FieldCodec<int>::load(layer, j["layer"], *this);
      obj->setLayer(layer);
    }
    Transform& t = obj->transform();
    if (j.contains("position")) {
      PathScope at(*this, "position");
      Vec3 p;
      FieldCodec<Vec3>::load(p, j["position"], *this);
      t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      PathScope at(*this, "rotation");
      float r = 0;
      FieldCodec<float>::load(r, j["rotation"], *this);
      t.setLocalRotation(r);
    }
    if (j.contains("scale")) {
      PathScope at(*this, "scale");
      if (j["scale"].is_number()) {
        // A single number scales x and y and leaves depth alone: 2 gives {2, 2, 1}.
        float s = static_cast<float>(loadNumber(j["scale"], *this));
        checkMagnitude(s, kMaxContentScale, *this);
        t.setLocalScale({s, s, 1});
      } else {
        Vec3 s{1, 1, 1};
        FieldCodec<Vec3>::load(s, j["scale"], *this);
        // Two elements name no depth, so z is set to 1 whatever the load left there: [2, 3] gives
        // {2, 3, 1}.
        if (j["scale"].size() == 2) s.z = 1;
        // Checks element by element so that the error path ends in the index at fault, as in
        // /objects/0/scale/1. The indexing relies on x, y and z lying in a row in Vec3.
        for (size_t i = 0; i < j["scale"].size(); ++i) {
          PathScope item(*this, std::to_string(i));
          checkMagnitude((&s.x)[i], kMaxContentScale, *this);
        }
        t.setLocalScale(s);
      }
    }
    if (j.contains("id")) {
      PathScope at(*this, "id");
      std::string id;
      FieldCodec<std::string>::load(id, j["id"], *this);
      if (ids_.count(id)) fail("id \"" + id + "\" is used twice in this file");
      // The plain pointer stays good while the unique_ptr is moved into a parent or a list of
      // roots, since the object itself does not move.
      ids_[id] = obj.get();
    }
    if (j.contains("components")) {
      PathScope at(*this, "components");
      const Json& list = j["components"];
      if (!list.is_array()) fail("expected an array of components");
      for (size_t i = 0; i < list.size(); ++i) {
        PathScope item(*this, std::to_string(i));
        const Json& cj = list[i];
        if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string())
          fail("a component needs \"class\": the name of its kind");
        std::string cls = cj["class"].get<std::string>();
        const ClassInfo* info = Registry::instance().find(cls);
        if (!info) {
          PathScope c(*this, "class");
          fail("unknown component class \"" + cls + "\"");
        }
        Component& comp = Registry::instance().createOn(*obj, *info);
        applyFields(comp, cj);
      }
    }
    if (j.contains("override")) {
      PathScope at(*this, "override");
      const Json& list = j["override"];
      if (!list.is_array()) fail("expected an array of component overrides");
      for (size_t i = 0; i < list.size(); ++i) {
        PathScope item(*this, std::to_string(i));
        const Json& oj = list[i];
        if (!oj.is_object() || !oj.contains("class") || !oj["class"].is_string())
          fail("an override needs \"class\": the kind of the component it changes");
        GameObject* target = obj.get();
        if (oj.contains("child")) {
          // A "child" that is not a string becomes null here and so fails in the same way as a
          // name that is not found.
          target = oj["child"].is_string() ? obj->findChild(oj["child"].get<std::string>()) : nullptr;
          if (!target) {
            PathScope c(*this, "child");
            fail("no such child in the template");
          }
        }
        std::string cls = oj["class"].get<std::string>();
        Component* comp = nullptr;
        // The first component of the class wins, so with two of one class on the target the second
        // cannot be overridden.
        for (auto& c : target->components())
          if (c->classInfo() && c->classInfo()->name == cls) {
            comp = c.get();
            break;
          }
        if (!comp) fail("the template has no component \"" + cls + "\" to override");
        // "child" is skipped along with "class" because both pick the component and are not fields
        // of it. Fields the override leaves out keep their values.
        applyFields(*comp, oj, {"class", "child"});
      }
    }
    // Children come after the overrides, so an override's "child" finds those of the template and
    // not the ones listed here.
    if (j.contains("children")) {
      PathScope at(*this, "children");
      const Json& list = j["children"];
      if (!list.is_array()) fail("expected an array of children");
      for (size_t i = 0; i < list.size(); ++i) {
        PathScope item(*this, std::to_string(i));
        // Each level of children costs two levels of JSON, an array and an object, so the limit of
        // 128 stops the recursion at 64 nested objects in a template file.
        obj->addChild(buildObject(list[i]));
      }
    }
    return obj;
  }

  // Serves new components and overrides alike, writing just the keys present in the JSON. The
  // component must have class info, as its field table decides which keys are known. "enabled" is
  // handled before that table, so a class field of the same name would not be reached.
  void applyFields(Component& comp, const Json& cj, std::vector<std::string> skip = {"class"}) {
    const ClassInfo& info = *comp.classInfo();
    for (auto& [key, value] : cj.items()) {
      if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
      PathScope at(*this, key);
      if (key == "enabled") {
        bool on = true;
        FieldCodec<bool>::load(on, value, *this);
        comp.setEnabled(on);
        continue;
      }
      const FieldInfo* f = info.field(key);
      if (!f) fail("unknown field \"" + key + "\" of " + info.name);
      f->load(comp, value, *this);
    }
  }

  // Must run after the file's last buildObject, since a link may name an object that comes later
  // in the file.
  void resolveAll() {
    // Links may add further deferred work (a component link resolving its object), so loop.
    for (size_t i = 0; i < deferred_.size(); ++i) {
      // A copy, not a reference: assign may append to deferred_, which can move the elements while
      // this one is in use.
      Deferred d = deferred_[i];
      // Puts back the place where the link was written, so a failure below reports that place.
      path_ = d.path;
      std::string ref = d.ref;
      // The part before the first slash is the id and the rest is a child path: "door/frame/hinge"
      // looks up "door", then its child "frame/hinge". Without a slash the head is the whole text
      // and the link means the object itself.
      std::string head = ref.substr(0, ref.find('/'));
      auto it = ids_.find(head);
      if (it == ids_.end()) fail("no object with id \"" + head + "\" in this file");
      GameObject* o = it->second;
      if (head.size() < ref.size()) {
        o = o->findChild(ref.substr(head.size() + 1));
        if (!o) fail("object \"" + head + "\" has no child \"" + ref.substr(head.size() + 1) + "\"");
      }
      d.assign(o);
    }
    deferred_.clear();
    path_.clear();
  }

 private:
  // Joins the segments into a JSON pointer: "objects", "0", "scale" give /objects/0/scale, and an
  // empty path gives an empty string.
  std::string where() const {
    std::string w;
    for (auto& p : path_) w += "/" + p;
    return w;
  }
  struct Deferred {
    std::string ref;
    std::function<void(GameObject*)> assign;
    std::vector<std::string> path;
  };
  Content& content_;
  std::string file_;
  std::vector<std::string> path_;
  // Not owners: the objects belong to the tree being built, which the caller keeps alive until
  // resolveAll has run.
  std::map<std::string, GameObject*> ids_;
  std::vector<Deferred> deferred_;
};

// A Content never exists without a settings object, because both a failed read and a document of
// another type throw here; the lookups below rely on that.
Content::Content(std::filesystem::path dir) : dir_(std::move(dir)), settings_(std::make_unique<Json>()) {
  *settings_ = readJson("settings.json");
  if (!settings_->is_object()) throw ContentError("settings.json", "", "expected an object of settings");
}

// Defined here because the header only forward-declares GameObject, and destroying the unique_ptrs
// needs the full type.
Content::~Content() = default;

Json Content::readJson(const std::string& relativeFile) const {
  std::optional<std::string> text = readFileText(dir_ / relativeFile);
  if (!text) throw ContentError(relativeFile, "", "cannot be read from " + (dir_ / relativeFile).string());
  JsonReadFailure failure;
  // The qualifier is needed, since the member function of the same name hides the free one.
  std::optional<Json> j = eng::readJson(*text, kMaxContentDepth, failure);
  if (!j) throw ContentError(relativeFile, failure.where, failure.message);
  return std::move(*j);
}

std::string Content::setting(const std::string& key, const std::string& fallback) const {
  auto it = settings_->find(key);
  if (it == settings_->end()) return fallback;
  // Values other than text come back as their JSON text: 2.5 gives "2.5" and true gives "true".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

namespace {
// The whole of `text` as a finite number.
std::optional<double> finiteNumber(const std::string& text) {
  // stod stops at the first character it cannot use and throws when there is no number or it
  // overflows. "12px" uses 2 of 4 characters and is refused; "inf" parses but is not finite.
  try {
    size_t used = 0;
    double v = std::stod(text, &used);
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

float Content::settingNumber(const std::string& key, float fallback) const {
  auto it = settings_->find(key);
  if (it == settings_->end()) return fallback;
  std::optional<double> v;
  if (it->is_number()) {
    v = it->get<double>();
  } else if (it->is_string()) {
    v = finiteNumber(it->get<std::string>());
  }
  if (!v) return fallback;
  // Written as a negated comparison so that a NaN would be refused too.
  if (!(std::fabs(*v) <= kMaxContentNumber))
    throw ContentError("settings.json", "/" + key, "the number " + it->dump() + " is out of range");
  return static_cast<float>(*v);
}

// The present type of the setting decides: a number stays a number, while other or new keys are
// stored as text. A new key set to "12" is therefore held as text, and settingNumber parses it
// when asked.
bool Content::overrideSetting(const std::string& key, const std::string& value) {
  auto it = settings_->find(key);
  if (it != settings_->end() && it->is_number()) {
    std::optional<double> v = finiteNumber(value);
    if (!v || std::fabs(*v) > kMaxContentNumber) return false;
    (*settings_)[key] = *v;
    return true;
  }
  (*settings_)[key] = value;
  return true;
}

size_t Content::sceneCount() const {
  auto it = settings_->find("scenes");
  return it != settings_->end() && it->is_array() ? it->size() : 0;
}

std::string Content::sceneFile(int index) const {
  // Passing this check also proves that "scenes" exists and is an array, which the indexing below
  // needs.
  if (index < 0 || static_cast<size_t>(index) >= sceneCount())
    throw ContentError("settings.json", "/scenes", "there is no scene " + std::to_string(index));
  const Json& s = (*settings_)["scenes"][index];
  if (!s.is_string()) throw ContentError("settings.json", "/scenes/" + std::to_string(index), "expected a file name");
  return s.get<std::string>();
}

// Builds the file on the first call and returns the cached result afterwards. A failure throws
// before anything is stored, so the next call reads the file again.
Content::PreparedScene& Content::prepared(const std::string& file) {
  if (auto it = preparedScenes_.find(file); it != preparedScenes_.end()) return it->second;
  Json j = readJson(file);
  ContentLoader loader(*this, file);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    loader.fail("a scene file holds {\"objects\": [...]}");
  PreparedScene prepared;
  if (auto s = j.find("sleeping"); s != j.end()) {
    PathScope at(loader, "sleeping");
    FieldCodec<bool>::load(prepared.sleeping, *s, loader);
  }
  {
    PathScope at(loader, "objects");
    for (size_t i = 0; i < j["objects"].size(); ++i) {
      PathScope item(loader, std::to_string(i));
      prepared.roots.push_back(loader.buildObject(j["objects"][i]));
    }
  }
  // Links have to be set before the objects are cached, because scenes are made by copying them.
  loader.resolveAll();
  // Inserting into a map does not move its other entries, so the returned reference survives later
  // scenes being added.
  return preparedScenes_.emplace(file, std::move(prepared)).first->second;
}

void Content::prepareScene(const std::string& file) { prepared(file); }

void Content::buildScene(const std::string& file, Scene& scene) {
  const PreparedScene& p = prepared(file);
  // The scene is a copy of the file's objects, prepared once: a reload reads and checks nothing again.
  scene.setAllowSleeping(p.sleeping);
  scene.adoptRoots(copyObjectTrees(p.roots));
}

// Loads a template once and caches it. Building it may come back here through templateRoot for the
// templates it names; loadingTemplates_ holds that chain, so when a names b and b names a, the
// second request for a finds itself in the list and throws.
GameObject& Content::prototype(const std::string& name) {
  if (auto it = prototypes_.find(name); it != prototypes_.end()) return *it->second;
  std::string file = "templates/" + name + ".json";
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end())
    throw ContentError(file, "", "the template contains itself");
  loadingTemplates_.push_back(name);
  // Takes the name off the chain on a throw as well; a name left behind would make the next try
  // report that the template contains itself.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{loadingTemplates_};
  Json j = readJson(file);
  ContentLoader loader(*this, file);
  auto root = loader.buildObject(j);
  loader.resolveAll();
  // Taken before the move, which empties root but leaves the object at its address.
  GameObject& ref = *root;
  prototypes_[name] = std::move(root);
  return ref;
}

std::vector<std::string> Content::templateFolder(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path at = dir_ / "templates" / folder;
  // The error_code forms make a missing folder end the loop with no names instead of throwing.
  // Subfolders are not entered.
  for (auto it = std::filesystem::directory_iterator(at, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      names.push_back(folder + "/" + it->path().stem().string());
  // Directory order is unspecified, so sorting gives the same list on each platform.
  std::sort(names.begin(), names.end());
  return names;
}

// Compares addresses, so a copy made from a prototype is not recognised and gives an empty name.
std::string Content::templateNameOf(const GameObject* prototype) const {
  for (auto& [name, root] : prototypes_)
    if (root.get() == prototype) return name;
  return {};
}

}  // namespace eng
