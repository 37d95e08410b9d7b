// A Java bridge that stands in for an Android device in tests: it notes every call as a line,
// checks arguments against signatures, knows the few static fields the game reads, and can be
// told to fail at a named call.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/device/JavaBridge.h"

namespace eng {

class RecordingJavaBridge : public JavaBridge {
 public:
  explicit RecordingJavaBridge(int sdkLevel = 25, std::string packageName = "com.vantelo.brivolt");

  // One line per call, for example
  //   getStatic android.content.Intent.ACTION_SEND Ljava/lang/String; -> "android.intent.action.SEND"
  //   new android.content.Intent ()V -> #1
  //   #1.setType (Ljava/lang/String;)Landroid/content/Intent; "image/png" -> #2
  //   static android.net.Uri.parse (Ljava/lang/String;)Landroid/net/Uri; "file:///x.png" -> #3
  //   currentActivity -> #4
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The first later call of this method, field, "new CLASS" or "currentActivity" throws JavaError.
  void failOn(std::string name) { failOn_ = std::move(name); }
  // Later calls of this method give a null object (a query with no answer).
  void returnNull(std::string method) { nullResults_.insert(std::move(method)); }
  // References handed out and not yet released.
  size_t held() const { return live_.size(); }

  JavaValue getStatic(const std::string& cls, const std::string& field, const std::string& type) override;
  JavaRef newObject(const std::string& cls, const std::string& signature, const std::vector<JavaArg>& args) override;
  JavaValue call(JavaRef target, const std::string& method, const std::string& signature,
                 const std::vector<JavaArg>& args) override;
  JavaValue callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                       const std::vector<JavaArg>& args) override;
  JavaRef currentActivity() override;
  void release(JavaRef ref) override;

 private:
  void maybeFail(const std::string& name, const std::string& line);
  void checkArgs(const JavaSignature& sig, const std::vector<JavaArg>& args, const std::string& what) const;
  JavaValue result(const std::string& type, const std::string& method);
  JavaRef make();
  std::string describe(const std::vector<JavaArg>& args) const;
  static std::string describe(const JavaValue& v);

  int sdkLevel_;
  std::string packageName_;
  std::map<std::string, JavaValue> statics_;  // "class.field type" → value
  std::vector<std::string> calls_;
  std::string failOn_;
  std::set<std::string> nullResults_;
  std::set<int> live_;
  int next_ = 1;
};

}  // namespace eng
