// Content: settings, scene files and template prototypes read from the content folder.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/scene/LoadContext.h"

namespace eng {

class GameObject;
class Scene;

class Content {
 public:
  explicit Content(std::filesystem::path dir);
  ~Content();

  const std::filesystem::path& dir() const { return dir_; }

  // settings.json of the content folder, with --set overrides applied.
  const Json& settings() const { return *settings_; }
  std::string setting(const std::string& key, const std::string& fallback = "") const;
  // A number setting (or a text holding one); `fallback` when absent or not a number. A number out
  // of range is a ContentError.
  float settingNumber(const std::string& key, float fallback) const;
  // Overrides one setting (text values, as `--set KEY=VALUE` gives them; numbers are parsed). False,
  // changing nothing, when the setting is a number and `value` is not a finite number in range.
  bool overrideSetting(const std::string& key, const std::string& value);

  // Scene files by index (the "scenes" setting).
  size_t sceneCount() const;
  std::string sceneFile(int index) const;

  // Builds the objects of a scene file into `scene`; throws ContentError. The file is read once;
  // later loads copy what it built.
  void buildScene(const std::string& file, Scene& scene);
  // Reads and builds a scene file (and the templates it names) ahead of its first load; throws
  // ContentError. May run on another thread while nothing else uses this content or its engine.
  void prepareScene(const std::string& file);
  // The prototype of a template ("obstacles/hinge" → templates/obstacles/hinge.json).
  GameObject& prototype(const std::string& name);
  // The template names of a folder below templates/ ("sections/Easy"), sorted by file name; none when
  // there is no such folder.
  std::vector<std::string> templateFolder(const std::string& folder) const;
  // The template name a loaded prototype came from; empty for anything else.
  std::string templateNameOf(const GameObject* prototype) const;

  // Parses one file of the content folder; throws ContentError naming it.
  Json readJson(const std::string& relativeFile) const;

 private:
  friend class ContentLoader;
  std::filesystem::path dir_;
  std::unique_ptr<Json> settings_;
  std::map<std::string, std::unique_ptr<GameObject>> prototypes_;
  // Scene files as read once: their objects, not in any scene, and whether bodies may sleep.
  struct PreparedScene {
    std::vector<std::unique_ptr<GameObject>> roots;
    bool sleeping = true;
  };
  std::map<std::string, PreparedScene> preparedScenes_;
  PreparedScene& prepared(const std::string& file);
  std::vector<std::string> loadingTemplates_;
};

}  // namespace eng
