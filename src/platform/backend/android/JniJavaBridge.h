// The Java bridge on an Android device, over JNI. Built for Android; elsewhere compiled only as a check.
#pragma once
#if defined(__ANDROID__) || defined(BRIVOLT_JNI_CHECK)
#include <jni.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/JavaBridge.h"

namespace eng {

class JniJavaBridge : public JavaBridge {
 public:
  // `vm`: the process's Java VM. `playerClass`: the game's activity class, whose static field
  // "currentActivity" holds the running activity; its class loader finds the app's own classes
  // (the support library's file provider among them), which FindClass on the game's thread cannot.
  JniJavaBridge(JavaVM* vm, jclass playerClass);
  ~JniJavaBridge() override;
  JniJavaBridge(const JniJavaBridge&) = delete;
  JniJavaBridge& operator=(const JniJavaBridge&) = delete;

  JavaValue getStatic(const std::string& cls, const std::string& field, const std::string& type) override;
  JavaRef newObject(const std::string& cls, const std::string& signature, const std::vector<JavaArg>& args) override;
  JavaValue call(JavaRef target, const std::string& method, const std::string& signature,
                 const std::vector<JavaArg>& args) override;
  JavaValue callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                       const std::vector<JavaArg>& args) override;
  JavaRef currentActivity() override;
  void release(JavaRef ref) override;

 private:
  struct Args;
  JNIEnv* env() const;
  jclass findClass(JNIEnv* e, const std::string& name);
  void rethrow(JNIEnv* e, const std::string& what);
  JavaRef keep(JNIEnv* e, jobject local);
  jobject object(JavaRef ref, const std::string& what) const;
  void convert(JNIEnv* e, const JavaSignature& sig, const std::vector<JavaArg>& args, Args& out) const;
  JavaValue invoke(JNIEnv* e, jobject target, jclass cls, jmethodID method, const std::string& result, const Args& args,
                   const std::string& what);

  JavaVM* vm_;
  jclass player_ = nullptr;
  jobject loader_ = nullptr;
  jmethodID loadClass_ = nullptr;
  std::unordered_map<int, jobject> refs_;  // global references handed out
  int next_ = 1;
};

}  // namespace eng
#endif
