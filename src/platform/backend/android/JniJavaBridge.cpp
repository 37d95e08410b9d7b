// JNI calls behind the Java bridge: every reference handed out is a global one, every Java
// exception becomes a JavaError, and local references never outlive the call that made them.
#if defined(__ANDROID__) || defined(BRIVOLT_JNI_CHECK)
#include "platform/backend/android/JniJavaBridge.h"

#include <algorithm>

namespace eng {
namespace {
// AttachCurrentThread takes JNIEnv** in the NDK's jni.h and void** in the desktop JDK's.
template <class P>
struct FirstParam;
// Matches a member function of two parameters and yields the type of the first, so that the cast
// in env() compiles against either jni.h.
template <class R, class C, class A, class B>
struct FirstParam<R (C::*)(A, B)> {
  using type = A;
};
using EnvOut = FirstParam<decltype(&JavaVM::AttachCurrentThread)>::type;

// Copies a Java string out and releases the JNI buffer. Null gives an empty string, so callers
// cannot tell the two apart.
std::string text(JNIEnv* e, jstring s) {
  if (!s) return {};
  const char* chars = e->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) e->ReleaseStringUTFChars(s, chars);
  return out;
}

// Local references of one call, deleted however the call ends.
struct Locals {
  JNIEnv* e;
  std::vector<jobject> refs;
  // Runs on a thrown JavaError too; DeleteLocalRef is one of the few JNI calls allowed while an
  // exception is pending.
  ~Locals() {
    for (jobject r : refs) e->DeleteLocalRef(r);
  }
  template <class T>
  T add(T r) {
    // Nulls are passed through unrecorded, so a lookup that may fail can be wrapped directly and
    // tested afterwards.
    if (r) refs.push_back(r);
    return r;
  }
};
}  // namespace

// The arguments of one call. The jvalues hold bare references to strings kept in `locals`, so this
// must live until the Java call has returned.
struct JniJavaBridge::Args {
  explicit Args(JNIEnv* e) : locals{e, {}} {}
  std::vector<jvalue> values;
  Locals locals;
};

JniJavaBridge::JniJavaBridge(JavaVM* vm, jclass playerClass) : vm_(vm) {
  JNIEnv* e = env();
  // The class reference passed in may be a local one, which would die with the caller's JNI frame.
  player_ = static_cast<jclass>(e->NewGlobalRef(playerClass));
  Locals l{e, {}};
  jclass classClass = l.add(e->FindClass("java/lang/Class"));
  // getClassLoader belongs to java.lang.Class, so it is looked up there and then called on player_
  // as an ordinary object.
  jmethodID getLoader =
      classClass ? e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
  jobject loader = getLoader ? l.add(e->CallObjectMethod(player_, getLoader)) : nullptr;
  jclass loaderClass = l.add(e->FindClass("java/lang/ClassLoader"));
  if (loaderClass) loadClass_ = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (loader) loader_ = e->NewGlobalRef(loader);
  // A failed lookup is not fatal: loader_ or loadClass_ stays null and findClass has only
  // FindClass to go by.
  if (e->ExceptionCheck()) e->ExceptionClear();
}

JniJavaBridge::~JniJavaBridge() {
  JNIEnv* e = env();
  // Objects the callers never released are freed here; their JavaRefs mean nothing afterwards.
  for (auto& [id, ref] : refs_) e->DeleteGlobalRef(ref);
  if (loader_) e->DeleteGlobalRef(loader_);
  if (player_) e->DeleteGlobalRef(player_);
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A thread unknown
// to the VM is attached and stays so.
JNIEnv* JniJavaBridge::env() const {
  JNIEnv* e = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_EDETACHED)
    vm_->AttachCurrentThread(reinterpret_cast<EnvOut>(&e), nullptr);
  if (!e) throw JavaError("no Java environment on this thread");
  return e;
}

// Does nothing unless a Java exception is pending, so it can follow any JNI call. Otherwise the
// message is `what` plus the exception's toString(), as in "no class a.B:
// java.lang.ClassNotFoundException: a.B".
void JniJavaBridge::rethrow(JNIEnv* e, const std::string& what) {
  if (!e->ExceptionCheck()) return;
  jthrowable t = e->ExceptionOccurred();
  // Cleared before toString is looked up, because JNI forbids most calls while an exception is
  // pending.
  e->ExceptionClear();
  std::string message = what;
  if (t) {
    Locals l{e, {t}};
    jclass tc = l.add(e->GetObjectClass(t));
    jmethodID toString = e->GetMethodID(tc, "toString", "()Ljava/lang/String;");
    jstring s = toString ? l.add(static_cast<jstring>(e->CallObjectMethod(t, toString))) : nullptr;
    // toString can throw as well; the message is then `what` alone.
    if (e->ExceptionCheck())
      e->ExceptionClear();
    else if (s)
      message += ": " + text(e, s);
  }
  throw JavaError(message);
}

// Returns a local reference that the caller must delete. FindClass is tried first, the app's class
// loader second.
jclass JniJavaBridge::findClass(JNIEnv* e, const std::string& name) {
  std::string slashed = jniClassName(name);
  if (jclass c = e->FindClass(slashed.c_str())) return c;
  // The failed FindClass left an exception pending, which would spoil the loadClass call below.
  e->ExceptionClear();
  if (!loader_ || !loadClass_) throw JavaError("no class " + name);
  std::string dotted = slashed;
  // FindClass takes android/net/Uri, but ClassLoader.loadClass takes android.net.Uri.
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  Locals l{e, {}};
  jstring jname = l.add(e->NewStringUTF(dotted.c_str()));
  jobject found = e->CallObjectMethod(loader_, loadClass_, jname);
  rethrow(e, "no class " + name);
  if (!found) throw JavaError("no class " + name);
  return static_cast<jclass>(found);
}

// Trades a local reference for a global one under a new id. The local is deleted here, so it must
// not also be in a Locals. Null gives an empty JavaRef.
JavaRef JniJavaBridge::keep(JNIEnv* e, jobject local) {
  if (!local) return {};
  jobject global = e->NewGlobalRef(local);
  e->DeleteLocalRef(local);
  if (!global) throw JavaError("out of Java references");
  // Ids count up and are not reused, so a stale JavaRef finds nothing instead of some other
  // object.
  JavaRef r{next_++};
  refs_[r.id] = global;
  return r;
}

// The reference returned is still owned by refs_: callers must not delete it, and release() ends
// it.
jobject JniJavaBridge::object(JavaRef ref, const std::string& what) const {
  auto it = refs_.find(ref.id);
  if (!ref || it == refs_.end()) throw JavaError(what + ": null or released object");
  return it->second;
}

void JniJavaBridge::convert(JNIEnv* e, const JavaSignature& sig, const std::vector<JavaArg>& args, Args& out) const {
  // Comes first because the loop reads sig.params at each argument's index.
  sig.check(args, "call");
  for (size_t i = 0; i < args.size(); ++i) {
    jvalue v{};
    const std::string& p = sig.params[i];
    if (auto* n = std::get_if<int>(&args[i])) {
      // jvalue is a union that the VM reads by the parameter's type, so the matching member must
      // be set. For 'Z' any nonzero int is true; for 'B' 200 wraps to -56.
      switch (p[0]) {
        case 'Z':
          v.z = *n ? JNI_TRUE : JNI_FALSE;
          break;
        case 'B':
          v.b = static_cast<jbyte>(*n);
          break;
        case 'C':
          v.c = static_cast<jchar>(*n);
          break;
        case 'S':
          v.s = static_cast<jshort>(*n);
          break;
        case 'J':
          v.j = *n;
          break;
        default:
          v.i = *n;
          break;
      }
    } else if (auto* s = std::get_if<std::string>(&args[i])) {
      // Held by `out`, not by this function, because the Java call comes after convert returns.
      v.l = out.locals.add(e->NewStringUTF(s->c_str()));
      if (!v.l) throw JavaError("out of Java memory");
    } else {
      JavaRef r = std::get<JavaRef>(args[i]);
      // An empty JavaRef passes Java null; one that was released throws.
      v.l = r ? object(r, "argument") : nullptr;
    }
    out.values.push_back(v);
  }
}

// A null target means a static call on `cls`. The result descriptor picks the JNI function, which
// must agree with the method's real return type.
JavaValue JniJavaBridge::invoke(JNIEnv* e, jobject target, jclass cls, jmethodID method, const std::string& result,
                                const Args& args, const std::string& what) {
  const jvalue* a = args.values.empty() ? nullptr : args.values.data();
  JavaValue out;
  if (result == "V") {
    target ? e->CallVoidMethodA(target, method, a) : e->CallStaticVoidMethodA(cls, method, a);
    rethrow(e, what);
  } else if (result == "I") {
    jint n = target ? e->CallIntMethodA(target, method, a) : e->CallStaticIntMethodA(cls, method, a);
    rethrow(e, what);
    out = static_cast<int>(n);
  } else if (result == "Z") {
    jboolean z = target ? e->CallBooleanMethodA(target, method, a) : e->CallStaticBooleanMethodA(cls, method, a);
    // Checked before the value is used, since a result means nothing once the method has thrown.
    rethrow(e, what);
    out = z ? 1 : 0;
  } else if (result[0] == 'L' || result[0] == '[') {
    jobject o = target ? e->CallObjectMethodA(target, method, a) : e->CallStaticObjectMethodA(cls, method, a);
    rethrow(e, what);
    // Strings come back as text and leave nothing to release; other objects and arrays come back
    // as a JavaRef the caller must release.
    if (result == "Ljava/lang/String;") {
      out = text(e, static_cast<jstring>(o));
      if (o) e->DeleteLocalRef(o);
    } else {
      out = keep(e, o);
    }
  } else {
    // Reached without calling the method, so a result such as "J" fails with no Java side effects.
    throw JavaError(what + ": results of type " + result + " are not supported");
  }
  return out;
}

JavaValue JniJavaBridge::getStatic(const std::string& cls, const std::string& field, const std::string& type) {
  JNIEnv* e = env();
  Locals l{e, {}};
  jclass c = l.add(findClass(e, cls));
  // Looking up the id may initialise the class, so an exception from its static initialiser also
  // surfaces in the rethrow below.
  jfieldID id = e->GetStaticFieldID(c, field.c_str(), type.c_str());
  rethrow(e, "no static field " + cls + "." + field);
  if (type == "I") return static_cast<int>(e->GetStaticIntField(c, id));
  if (type == "Z") return e->GetStaticBooleanField(c, id) ? 1 : 0;
  if (type[0] != 'L' && type[0] != '[') throw JavaError("static fields of type " + type + " are not supported");
  jobject o = e->GetStaticObjectField(c, id);
  rethrow(e, cls + "." + field);
  if (type == "Ljava/lang/String;") {
    std::string s = text(e, static_cast<jstring>(o));
    if (o) e->DeleteLocalRef(o);
    return s;
  }
  return keep(e, o);
}

JavaRef JniJavaBridge::newObject(const std::string& cls, const std::string& signature,
                                 const std::vector<JavaArg>& args) {
  JNIEnv* e = env();
  JavaSignature sig = JavaSignature::parse(signature);
  Locals l{e, {}};
  jclass c = l.add(findClass(e, cls));
  // JNI names constructors <init>, and their signature must return V.
  jmethodID ctor = e->GetMethodID(c, "<init>", signature.c_str());
  rethrow(e, "no constructor " + cls + signature);
  Args a(e);
  convert(e, sig, args, a);
  jobject o = e->NewObjectA(c, ctor, a.values.empty() ? nullptr : a.values.data());
  rethrow(e, "new " + cls);
  return keep(e, o);
}

JavaValue JniJavaBridge::call(JavaRef target, const std::string& method, const std::string& signature,
                              const std::vector<JavaArg>& args) {
  JNIEnv* e = env();
  JavaSignature sig = JavaSignature::parse(signature);
  jobject o = object(target, method);
  Locals l{e, {}};
  // The object's runtime class is searched, inherited methods included, so callers need not name a
  // class.
  jclass c = l.add(e->GetObjectClass(o));
  jmethodID m = e->GetMethodID(c, method.c_str(), signature.c_str());
  rethrow(e, "no method " + method + signature);
  Args a(e);
  convert(e, sig, args, a);
  return invoke(e, o, c, m, sig.result, a, method);
}

JavaValue JniJavaBridge::callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                                    const std::vector<JavaArg>& args) {
  JNIEnv* e = env();
  JavaSignature sig = JavaSignature::parse(signature);
  Locals l{e, {}};
  jclass c = l.add(findClass(e, cls));
  jmethodID m = e->GetStaticMethodID(c, method.c_str(), signature.c_str());
  rethrow(e, "no static method " + cls + "." + method + signature);
  Args a(e);
  convert(e, sig, args, a);
  // The null target sends invoke down its static branches.
  return invoke(e, nullptr, c, m, sig.result, a, cls + "." + method);
}

// Each call hands out a new id, even for the same activity, and each needs its own release().
JavaRef JniJavaBridge::currentActivity() {
  JNIEnv* e = env();
  jfieldID id = e->GetStaticFieldID(player_, "currentActivity", "Landroid/app/Activity;");
  rethrow(e, "no field currentActivity");
  jobject activity = e->GetStaticObjectField(player_, id);
  rethrow(e, "currentActivity");
  if (!activity) throw JavaError("no current activity");
  return keep(e, activity);
}

void JniJavaBridge::release(JavaRef ref) {
  auto it = refs_.find(ref.id);
  // An unknown or already released id is ignored, so releasing twice does no harm.
  if (it == refs_.end()) return;
  env()->DeleteGlobalRef(it->second);
  refs_.erase(it);
}

}  // namespace eng
#endif
