// How animators are written in content: states with clips, transitions and flags.
//
//   {"class": "Animator", "unscaled": false,
//    "flags": {"isreverse": false},
//    "states": [{"name": "open", "clip": {"duration": 0.25, "loop": false, "tracks": {
//                  "scale": [[0, [0, 0, 1]], [0.25, [1, 1, 1], "easeOut"]],
//                  "Panel/Title:alpha": [[0, 0], [0.25, 1]]}}},
//               {"name": "close", "speed": 1, "clip": {...}}],
//    "transitions": [{"from": "open", "to": "close", "when": "isreverse", "is": true, "onEnd": false}]}
//
// A key is [time, value] or [time, value, ease]; the ease shapes the way into that key.
#include <algorithm>
#include <set>

#include "platform/anim/Animator.h"
#include "platform/scene/Registry.h"

namespace eng {
namespace {

// Reads an animator's JSON into states, flags and transitions, and reports what does not fit
// through the load context. Each of the three loaders builds its whole list aside and puts it in
// the controller at the end, replacing what was there. States go down through clip, track and key
// to the single value, and PathScope objects follow the key or index being read. Transitions are
// checked against the flags and states already in the controller, so those two must be loaded
// first.
void allowOnly(const Json& j, std::initializer_list<const char*> keys, LoadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; })) {
      PathScope at(ctx, k);
      ctx.fail("unknown property \"" + k + "\"");
    }
  }
}

// Called just for keys that have a third element; a key without one keeps the Keyframe's default
// ease. Anything but a string goes straight to the failure.
Ease parseEase(const Json& j, LoadContext& ctx) {
  static const std::pair<const char*, Ease> names[] = {{"linear", Ease::Linear},
                                                       {"easeIn", Ease::EaseIn},
                                                       {"easeOut", Ease::EaseOut},
                                                       {"easeInOut", Ease::EaseInOut},
                                                       {"step", Ease::Step}};
  if (j.is_string())
    for (auto& [n, e] : names)
      if (j.get<std::string>() == n) return e;
  ctx.fail("expected an ease: \"linear\", \"easeIn\", \"easeOut\", \"easeInOut\" or \"step\"");
  return Ease::Linear;
}

// Receives the name with its target already cut off: for "Panel/Title:alpha" it sees "alpha". The
// match is exact, including case.
AnimProperty parseProperty(const std::string& name, LoadContext& ctx) {
  static const std::pair<const char*, AnimProperty> names[] = {{"position", AnimProperty::Position},
                                                               {"rotation", AnimProperty::Rotation},
                                                               {"scale", AnimProperty::Scale},
                                                               {"color", AnimProperty::Color},
                                                               {"alpha", AnimProperty::Alpha}};
  for (auto& [n, p] : names)
    if (name == n) return p;
  ctx.fail("unknown animated property \"" + name +
           "\" (position, rotation, scale, color, alpha; \"Child/Path:property\" for a child)");
  return AnimProperty::Position;
}

// Reads a key's value; returns how many components it gave.
int parseValue(AnimProperty p, const Json& j, std::array<float, 4>& out, LoadContext& ctx) {
  // The count returned matters to parseTrack, which requires it to be the same for all keys of a
  // track.
  switch (p) {
    case AnimProperty::Rotation:
    case AnimProperty::Alpha:
      // A single number may be written bare or in a list of one, so 0.5 and [0.5] read the same.
      if (j.is_array() && j.size() == 1) {
        FieldCodec<float>::load(out[0], j[0], ctx);
      } else {
        FieldCodec<float>::load(out[0], j, ctx);
      }
      return 1;
    case AnimProperty::Position:
    case AnimProperty::Scale: {
      // The z may be left out: [1, 2] fills two slots of out, leaves the third as the caller had
      // it, and returns 2.
      if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.fail("expected [x, y] or [x, y, z]");
      loadFloats(out.data(), j.size(), j, ctx, "[x, y] or [x, y, z]");
      if (p == AnimProperty::Scale)
        for (size_t i = 0; i < j.size(); ++i) {
          // Scale alone is held to a magnitude limit, component by component, with the index in
          // the path to point at the one that breaks it.
          PathScope at(ctx, std::to_string(i));
          checkMagnitude(out[i], kMaxContentScale, ctx);
        }
      return static_cast<int>(j.size());
    }
    case AnimProperty::Color: {
      Color c;
      FieldCodec<Color>::load(c, j, ctx);
      out = {c.r, c.g, c.b, c.a};
      return 4;
    }
  }
  return 0;
}

AnimTrack parseTrack(const std::string& key, const Json& j, LoadContext& ctx) {
  AnimTrack track;
  // Splits at the last colon, so "Panel/Title:alpha" gives the target "Panel/Title" and the
  // property "alpha", and a colon inside the path stays in the target. Without a colon the whole
  // key is the property and the target is left empty.
  size_t colon = key.rfind(':');
  track.target = colon == std::string::npos ? "" : key.substr(0, colon);
  track.property = parseProperty(colon == std::string::npos ? key : key.substr(colon + 1), ctx);
  if (!j.is_array() || j.empty()) ctx.fail("expected a list of keys [time, value] or [time, value, ease]");
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope at(ctx, std::to_string(i));
    const Json& kj = j[i];
    if (!kj.is_array() || kj.size() < 2 || kj.size() > 3)
      ctx.fail("expected a key [time, value] or [time, value, ease]");
    Keyframe k;
    FieldCodec<float>::load(k.time, kj[0], ctx);
    if (k.time < 0) ctx.fail("a key's time cannot be negative");
    // Equal times pass, since just a step backwards is refused: 0, 0.25, 0.25 is accepted and 0,
    // 0.25, 0.2 is not. parseClip relies on this order when it takes a track's last key as its
    // latest.
    if (!track.keys.empty() && k.time < track.keys.back().time) ctx.fail("keys must be in time order");
    int n = parseValue(track.property, kj[1], k.value, ctx);
    // The first key fixes the count. A position track that begins with [0, 0] refuses a later [1,
    // 1, 0], because 3 differs from 2.
    if (!track.keys.empty() && n != track.components) ctx.fail("every key of a track needs as many values");
    track.components = n;
    if (kj.size() == 3) k.ease = parseEase(kj[2], ctx);
    track.keys.push_back(k);
  }
  return track;
}

AnimClip parseClip(const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected a clip {\"duration\", \"loop\", \"tracks\"}");
  allowOnly(j, {"duration", "loop", "tracks"}, ctx);
  AnimClip clip;
  if (j.contains("loop")) {
    PathScope at(ctx, "loop");
    FieldCodec<bool>::load(clip.loop, j["loop"], ctx);
  }
  // Latest key time over all tracks: tracks ending at 0.25 and 0.4 give 0.4.
  float lastKey = 0;
  if (j.contains("tracks")) {
    PathScope at(ctx, "tracks");
    if (!j["tracks"].is_object()) ctx.fail("expected an object of tracks, property → keys");
    for (auto& [key, keys] : j["tracks"].items()) {
      PathScope tk(ctx, key);
      clip.tracks.push_back(parseTrack(key, keys, ctx));
      lastKey = std::max(lastKey, clip.tracks.back().keys.back().time);
    }
  }
  // Set before "duration" is looked for, so a clip that gives none ends with its last key, and one
  // without tracks either has length 0.
  clip.duration = lastKey;
  if (j.contains("duration")) {
    PathScope at(ctx, "duration");
    FieldCodec<float>::load(clip.duration, j["duration"], ctx);
    if (clip.duration < 0) ctx.fail("a clip's duration cannot be negative");
    // The written duration may exceed the last key but not cut it off: with a last key at 0.25, a
    // duration of 0.5 is accepted and 0.2 is refused.
    if (lastKey > clip.duration) ctx.fail("a key lies after the end of the clip");
  }
  return clip;
}

void loadStates(Animator& a, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.empty()) ctx.fail("expected a list of states, the first being where the animator starts");
  std::vector<AnimState> states;
  std::set<std::string> names;
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope at(ctx, std::to_string(i));
    const Json& sj = j[i];
    if (!sj.is_object() || !sj.contains("name")) ctx.fail("a state needs a \"name\"");
    allowOnly(sj, {"name", "clip", "speed"}, ctx);
    AnimState s;
    {
      PathScope n(ctx, "name");
      FieldCodec<std::string>::load(s.name, sj["name"], ctx);
      // Names must be unique because stateIndex returns the first match; a second state of the
      // same name could not be reached by play or by a transition.
      if (!names.insert(s.name).second) ctx.fail("state \"" + s.name + "\" is named twice");
    }
    if (sj.contains("speed")) {
      PathScope n(ctx, "speed");
      FieldCodec<float>::load(s.speed, sj["speed"], ctx);
    }
    if (sj.contains("clip")) {
      PathScope n(ctx, "clip");
      s.clip = parseClip(sj["clip"], ctx);
    }
    states.push_back(std::move(s));
  }
  // Going through editController keeps other animators that share the old controller unchanged.
  // Its flags and transitions are kept, as just the state list is replaced.
  a.editController().states = std::move(states);
}

void loadFlags(Animator& a, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected an object of flags, name → starting value");
  std::map<std::string, bool> flags;
  for (auto& [name, value] : j.items()) {
    PathScope at(ctx, name);
    // Indexing creates the entry, and the codec then writes the starting value into it.
    FieldCodec<bool>::load(flags[name], value, ctx);
  }
  a.editController().flags = std::move(flags);
}

void loadTransitions(Animator& a, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("expected a list of transitions");
  // Used for checking names only, before editController at the end, which may put a copy in this
  // controller's place.
  const AnimatorController& c = a.controller();
  std::vector<AnimTransition> list;
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope at(ctx, std::to_string(i));
    const Json& tj = j[i];
    if (!tj.is_object() || !tj.contains("to")) ctx.fail("a transition needs \"to\": the state it leads to");
    allowOnly(tj, {"from", "to", "when", "is", "onEnd"}, ctx);
    AnimTransition t;
    // Reads a state name and requires that the animator has it. "from" goes through here only when
    // it is written; leaving it out keeps it empty, which takeTransition treats as any state.
    auto state = [&](const char* key, std::string& out) {
      PathScope k(ctx, key);
      FieldCodec<std::string>::load(out, tj[key], ctx);
      if (c.stateIndex(out) < 0) ctx.fail("no state \"" + out + "\" in this animator");
    };
    state("to", t.to);
    if (tj.contains("from")) state("from", t.from);
    if (tj.contains("when")) {
      PathScope k(ctx, "when");
      FieldCodec<std::string>::load(t.flag, tj["when"], ctx);
      if (!c.flags.count(t.flag)) ctx.fail("flag \"" + t.flag + "\" is not among the animator's \"flags\"");
    }
    // Without "is" the transition waits for the flag to be true. The value has no effect when no
    // flag is named, since takeTransition then skips the comparison.
    if (tj.contains("is")) {
      PathScope k(ctx, "is");
      FieldCodec<bool>::load(t.value, tj["is"], ctx);
    }
    if (tj.contains("onEnd")) {
      PathScope k(ctx, "onEnd");
      FieldCodec<bool>::load(t.onEnd, tj["onEnd"], ctx);
    }
    // With neither condition, takeTransition would find nothing to wait for and leave the "from"
    // state on the first advance that tried it.
    if (t.flag.empty() && !t.onEnd) ctx.fail("a transition needs a flag (\"when\") or \"onEnd\": true");
    list.push_back(std::move(t));
  }
  a.editController().transitions = std::move(list);
}

// The three parts share one controller, so copying any of them copies it all.
void shareController(Animator& dst, const Animator& src, const CloneMap&) { dst.shareController(src); }

}  // namespace

// Cloning an animator copies no clips or lists: each of the three custom parts points the copy at
// the source's controller, and repeating that is harmless. The two separate once editController is
// called on either.
void registerAnimationComponents() {
  // A component's fields are read in key order, so "flags" and "states" are there when
  // "transitions" names them.
  Registry::instance()
      .add<Animator>("Animator")
      .custom("flags", loadFlags, shareController)
      .custom("states", loadStates, shareController)
      .custom("transitions", loadTransitions, shareController)
      .field("unscaled", &Animator::unscaled);
}

}  // namespace eng
