// The Java bridge of an Android device: classes, static fields, objects, method calls and the
// current activity. Methods are named with their JNI type signatures, so every call is exact.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Engine.h"

namespace eng {

// A reference the bridge holds to a Java object; 0 is null.
struct JavaRef {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaRef&) const = default;
};

using JavaArg = std::variant<int, std::string, JavaRef>;
using JavaValue = std::variant<std::monostate, int, std::string, JavaRef>;

// A Java exception, an unknown class, field or method, or arguments that do not fit a signature.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "(Ljava/lang/String;I)V" → parameters {"Ljava/lang/String;", "I"}, result "V".
struct JavaSignature {
  std::vector<std::string> params;
  std::string result;
  static JavaSignature parse(const std::string& signature);  // throws JavaError
  // Throws JavaError naming `what` unless `args` fit the parameters (int for I, Z, J, S, B, C;
  // text for String, CharSequence and Object; a non-null reference or null for other objects).
  void check(const std::vector<JavaArg>& args, const std::string& what) const;
};

// "android.content.Intent" → "android/content/Intent"; names already in that form stay.
std::string jniClassName(const std::string& name);

// Every call throws JavaError when it fails; nothing is left half done on the bridge's side.
class JavaBridge : public System {
 public:
  // Static field `field` of type `type` ("I", "Ljava/lang/String;", ...) of class `cls`.
  virtual JavaValue getStatic(const std::string& cls, const std::string& field, const std::string& type) = 0;
  virtual JavaRef newObject(const std::string& cls, const std::string& signature, const std::vector<JavaArg>& args) = 0;
  // The result's kind follows the signature: nothing for V, int, text for String, else a reference.
  virtual JavaValue call(JavaRef target, const std::string& method, const std::string& signature,
                         const std::vector<JavaArg>& args) = 0;
  virtual JavaValue callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                               const std::vector<JavaArg>& args) = 0;
  // The game's running activity.
  virtual JavaRef currentActivity() = 0;
  // Lets go of a reference from any of the calls above.
  virtual void release(JavaRef ref) = 0;
};

// The current engine's Java bridge; nullptr when the game is not running on an Android device.
JavaBridge* javaBridge();

// A Java object held for as long as this value lives.
class JavaObject {
 public:
  JavaObject() = default;
  JavaObject(JavaBridge& bridge, JavaRef ref) : bridge_(&bridge), ref_(ref) {}
  JavaObject(JavaObject&& o) noexcept : bridge_(o.bridge_), ref_(std::exchange(o.ref_, {})) {}
  JavaObject& operator=(JavaObject&& o) noexcept;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;
  ~JavaObject();

  JavaRef ref() const { return ref_; }
  operator JavaArg() const { return ref_; }
  explicit operator bool() const { return static_cast<bool>(ref_); }

  JavaObject callObject(const std::string& method, const std::string& signature, const std::vector<JavaArg>& args = {});
  std::string callString(const std::string& method, const std::string& signature,
                         const std::vector<JavaArg>& args = {});
  void callVoid(const std::string& method, const std::string& signature, const std::vector<JavaArg>& args = {});

 private:
  JavaBridge* bridge_ = nullptr;
  JavaRef ref_;
};

// A Java class by name, for its constructors, static fields and static methods.
class JavaClass {
 public:
  JavaClass(JavaBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
  JavaObject newObject(const std::string& signature, const std::vector<JavaArg>& args = {});
  int getStaticInt(const std::string& field);
  std::string getStaticString(const std::string& field);
  JavaObject callStaticObject(const std::string& method, const std::string& signature,
                              const std::vector<JavaArg>& args = {});

 private:
  JavaBridge& bridge_;
  std::string name_;
};

}  // namespace eng
