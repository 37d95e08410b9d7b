// The stand-in Java bridge: call lines, signature checks and the Android values the game reads.
#include "platform/device/RecordingJavaBridge.h"

namespace eng {

// Answers Java calls without a device and writes each successful one to calls_ as a line of text.
// Static fields come from the table filled here, keyed by class, field and type; other results are
// made up from the signature's result type. make numbers each new reference and live_ holds it
// until release, so later use of a released one throws. Operations build their line first, then
// give maybeFail its chance, then check, and record last, so a refused call leaves no line.
RecordingJavaBridge::RecordingJavaBridge(int sdkLevel, std::string packageName)
    : sdkLevel_(sdkLevel), packageName_(std::move(packageName)) {
  const std::string text = "Ljava/lang/String;";
  statics_["android/os/Build$VERSION.SDK_INT I"] = sdkLevel_;
  statics_["android/content/Intent.ACTION_SEND " + text] = std::string("android.intent.action.SEND");
  statics_["android/content/Intent.ACTION_VIEW " + text] = std::string("android.intent.action.VIEW");
  statics_["android/content/Intent.EXTRA_STREAM " + text] = std::string("android.intent.extra.STREAM");
  statics_["android/content/Intent.EXTRA_TEXT " + text] = std::string("android.intent.extra.TEXT");
  statics_["android/content/Intent.EXTRA_SUBJECT " + text] = std::string("android.intent.extra.SUBJECT");
  statics_["android/content/Intent.FLAG_GRANT_READ_URI_PERMISSION I"] = 1;
}

// Text is quoted and references are shown by number, so the int 3, the text "3" and reference #3
// stay distinct in a line. No value gives an empty string.
std::string RecordingJavaBridge::describe(const JavaValue& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (auto* r = std::get_if<JavaRef>(&v)) return *r ? "#" + std::to_string(r->id) : "null";
  return "";
}

std::string RecordingJavaBridge::describe(const std::vector<JavaArg>& args) const {
  std::string out;
  for (auto& a : args) {
    // Arguments and values are different variants, so the held alternative is rewrapped to let one
    // describe serve both.
    JavaValue v = std::visit([](auto& x) -> JavaValue { return x; }, a);
    out += " " + describe(v);
  }
  return out;
}

// A planned failure happens once: failOn_ is cleared before the throw, so the same call goes
// through next time. Unlike a refused call, it leaves a line, marked as thrown.
void RecordingJavaBridge::maybeFail(const std::string& name, const std::string& line) {
  if (failOn_.empty() || name != failOn_) return;
  failOn_.clear();
  calls_.push_back(line + " -> thrown");
  throw JavaError("java.lang.RuntimeException in " + name);
}

void RecordingJavaBridge::checkArgs(const JavaSignature& sig, const std::vector<JavaArg>& args,
                                    const std::string& what) const {
  sig.check(args, what);
  // The signature check looks at kinds only; this pass also refuses references already let go.
  // Null passes, being a legal argument.
  for (auto& a : args)
    if (auto* r = std::get_if<JavaRef>(&a); r && *r && !live_.count(r->id))
      throw JavaError(what + ": argument #" + std::to_string(r->id) + " was already released");
}

JavaRef RecordingJavaBridge::make() {
  JavaRef r{next_++};
  live_.insert(r.id);
  return r;
}

// Only getPackageName gives real text; other String methods give an empty one. Object and array
// results are new references, or null for methods named in nullResults_, and the remaining types
// give 0.
JavaValue RecordingJavaBridge::result(const std::string& type, const std::string& method) {
  if (type == "V") return std::monostate{};
  if (type == "Ljava/lang/String;") return method == "getPackageName" ? packageName_ : std::string();
  if (type[0] == 'L' || type[0] == '[') return nullResults_.count(method) ? JavaRef{} : make();
  return 0;
}

JavaValue RecordingJavaBridge::getStatic(const std::string& cls, const std::string& field, const std::string& type) {
  std::string line = "getStatic " + cls + "." + field + " " + type;
  maybeFail(field, line);
  // The key uses slashes, so "android.content.Intent" and "android/content/Intent" find the same
  // entry, while the recorded line keeps the caller's spelling. The type is part of the key, so
  // asking with the wrong one finds nothing.
  auto it = statics_.find(jniClassName(cls) + "." + field + " " + type);
  if (it == statics_.end()) throw JavaError("no static field " + cls + "." + field + " of type " + type);
  calls_.push_back(line + " -> " + describe(it->second));
  return it->second;
}

JavaRef RecordingJavaBridge::newObject(const std::string& cls, const std::string& signature,
                                       const std::vector<JavaArg>& args) {
  std::string line = "new " + cls + " " + signature + describe(args);
  maybeFail("new " + cls, line);
  JavaSignature sig = JavaSignature::parse(signature);
  if (sig.result != "V") throw JavaError("a constructor signature ends in V: " + signature);
  checkArgs(sig, args, "new " + cls);
  // Made only after the checks, so a refused constructor uses up no reference number.
  JavaRef r = make();
  calls_.push_back(line + " -> " + describe(r));
  return r;
}

JavaValue RecordingJavaBridge::call(JavaRef target, const std::string& method, const std::string& signature,
                                    const std::vector<JavaArg>& args) {
  std::string line = describe(JavaValue(target)) + "." + method + " " + signature + describe(args);
  maybeFail(method, line);
  // A planned failure comes before this test, so it is thrown even when the target is null or
  // released.
  if (!target || !live_.count(target.id)) throw JavaError(method + " called on a null or released object");
  JavaSignature sig = JavaSignature::parse(signature);
  checkArgs(sig, args, method);
  JavaValue v = result(sig.result, method);
  // A void call gets no arrow, which sets it apart from one that returned null or an empty text.
  calls_.push_back(line + (sig.result == "V" ? "" : " -> " + describe(v)));
  return v;
}

JavaValue RecordingJavaBridge::callStatic(const std::string& cls, const std::string& method,
                                          const std::string& signature, const std::vector<JavaArg>& args) {
  std::string line = "static " + cls + "." + method + " " + signature + describe(args);
  maybeFail(method, line);
  JavaSignature sig = JavaSignature::parse(signature);
  checkArgs(sig, args, method);
  JavaValue v = result(sig.result, method);
  calls_.push_back(line + (sig.result == "V" ? "" : " -> " + describe(v)));
  return v;
}

JavaRef RecordingJavaBridge::currentActivity() {
  maybeFail("currentActivity", "currentActivity");
  // Each request gives a new number, even for the same activity, so each one needs its own
  // release.
  JavaRef r = make();
  calls_.push_back("currentActivity -> " + describe(r));
  return r;
}

// Releasing null or an unknown number changes nothing, and no release is recorded in calls_.
void RecordingJavaBridge::release(JavaRef ref) { live_.erase(ref.id); }

}  // namespace eng
