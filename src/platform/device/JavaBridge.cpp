// Signatures, argument checks and the holding wrappers shared by every Java bridge.
#include "platform/device/JavaBridge.h"

#include <algorithm>

namespace eng {
namespace {
// One type at `at` of a JNI signature; moves `at` past it.
std::string oneType(const std::string& s, size_t& at, const std::string& whole) {
  // Kept from before the brackets, so an array type comes back whole: "[[I" is returned as it
  // stands and moves `at` by 3.
  size_t start = at;
  while (at < s.size() && s[at] == '[') ++at;
  if (at >= s.size()) throw JavaError("bad Java signature " + whole);
  char c = s[at];
  if (c == 'L') {
    size_t end = s.find(';', at);
    // A class type needs its semicolon and at least one character of name: "Lx;" passes, "L;" is
    // refused because the semicolon sits at `at` + 1.
    if (end == std::string::npos || end == at + 1) throw JavaError("bad Java signature " + whole);
    at = end + 1;
  } else if (std::string_view("ZBCSIJFDV").find(c) != std::string_view::npos) {
    // V stands only by itself, so "[V" is refused here. A plain V passes, and parse refuses it
    // among the parameters.
    if (c == 'V' && at != start) throw JavaError("bad Java signature " + whole);
    ++at;
  } else {
    throw JavaError("bad Java signature " + whole);
  }
  return s.substr(start, at - start);
}

// Object is in the list because a Java String is an Object too, so text may be given where a
// method takes either.
bool isText(const std::string& type) {
  return type == "Ljava/lang/String;" || type == "Ljava/lang/CharSequence;" || type == "Ljava/lang/Object;";
}

// The result of a call, as the kind the caller asked for; a reference of the wrong kind is let go.
template <class T>
T expect(JavaBridge& bridge, JavaValue v, const std::string& what) {
  if (auto* t = std::get_if<T>(&v)) return std::move(*t);
  // No JavaObject owns the reference yet, so without this release nobody would let go of it once
  // the throw leaves.
  if (auto* r = std::get_if<JavaRef>(&v); r && *r) bridge.release(*r);
  throw JavaError(what + " did not give the expected kind of value");
}
}  // namespace

// Reads types from just after the opening bracket up to the closing one, then exactly one result
// type. "(I[J)V" gives the parameters "I" and "[J" and the result "V".
JavaSignature JavaSignature::parse(const std::string& signature) {
  if (signature.empty() || signature[0] != '(') throw JavaError("bad Java signature " + signature);
  JavaSignature out;
  size_t at = 1;
  while (at < signature.size() && signature[at] != ')') {
    std::string t = oneType(signature, at, signature);
    if (t == "V") throw JavaError("bad Java signature " + signature);
    out.params.push_back(std::move(t));
  }
  // Running out of text before the closing bracket ends the loop as well, so the two cases are
  // told apart here.
  if (at >= signature.size()) throw JavaError("bad Java signature " + signature);
  ++at;
  out.result = oneType(signature, at, signature);
  // Nothing may follow the result: "()VI" stops with `at` at 3 of 4 characters and is refused.
  if (at != signature.size()) throw JavaError("bad Java signature " + signature);
  return out;
}

void JavaSignature::check(const std::vector<JavaArg>& args, const std::string& what) const {
  if (args.size() != params.size())
    throw JavaError(what + " takes " + std::to_string(params.size()) + " arguments, given " +
                    std::to_string(args.size()));
  // An int fits single-letter types only, so "[I" needs a reference. A null reference fits
  // wherever a reference does, since only the parameter type is looked at.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& p = params[i];
    bool fits = false;
    if (std::holds_alternative<int>(args[i]))
      fits = p.size() == 1 && std::string_view("IZJSBC").find(p[0]) != std::string_view::npos;
    else if (std::holds_alternative<std::string>(args[i]))
      fits = isText(p);
    else
      fits = p[0] == 'L' || p[0] == '[';
    if (!fits) throw JavaError(what + ": argument " + std::to_string(i + 1) + " does not fit " + p);
  }
}

std::string jniClassName(const std::string& name) {
  std::string out = name;
  std::replace(out.begin(), out.end(), '.', '/');
  return out;
}

JavaBridge* javaBridge() { return Engine::exists() ? Engine::current().system<JavaBridge>() : nullptr; }

JavaObject& JavaObject::operator=(JavaObject&& o) noexcept {
  // Moving an object onto itself must change nothing; without this test its reference would be
  // released and then kept.
  if (this != &o) {
    if (bridge_ && ref_) bridge_->release(ref_);
    bridge_ = o.bridge_;
    // The source is left with a null reference, so its destructor does not release what this
    // object now owns.
    ref_ = std::exchange(o.ref_, {});
  }
  return *this;
}

JavaObject::~JavaObject() {
  if (bridge_ && ref_) bridge_->release(ref_);
}

JavaObject JavaObject::callObject(const std::string& method, const std::string& signature,
                                  const std::vector<JavaArg>& args) {
  // Catches an object that has no bridge, such as a default-constructed one. A null reference held
  // with a bridge gets past this and is left to the bridge's call.
  if (!bridge_) throw JavaError(method + " called on a null Java object");
  return JavaObject(*bridge_, expect<JavaRef>(*bridge_, bridge_->call(ref_, method, signature, args), method));
}

std::string JavaObject::callString(const std::string& method, const std::string& signature,
                                   const std::vector<JavaArg>& args) {
  if (!bridge_) throw JavaError(method + " called on a null Java object");
  return expect<std::string>(*bridge_, bridge_->call(ref_, method, signature, args), method);
}

void JavaObject::callVoid(const std::string& method, const std::string& signature, const std::vector<JavaArg>& args) {
  if (!bridge_) throw JavaError(method + " called on a null Java object");
  JavaValue v = bridge_->call(ref_, method, signature, args);
  // The result is not wanted, but a method that returns an object still hands over a reference,
  // which has to be released here.
  if (auto* r = std::get_if<JavaRef>(&v); r && *r) bridge_->release(*r);
}

JavaObject JavaClass::newObject(const std::string& signature, const std::vector<JavaArg>& args) {
  return JavaObject(bridge_, bridge_.newObject(name_, signature, args));
}

int JavaClass::getStaticInt(const std::string& field) {
  return expect<int>(bridge_, bridge_.getStatic(name_, field, "I"), field);
}

std::string JavaClass::getStaticString(const std::string& field) {
  return expect<std::string>(bridge_, bridge_.getStatic(name_, field, "Ljava/lang/String;"), field);
}

JavaObject JavaClass::callStaticObject(const std::string& method, const std::string& signature,
                                       const std::vector<JavaArg>& args) {
  return JavaObject(bridge_, expect<JavaRef>(bridge_, bridge_.callStatic(name_, method, signature, args), method));
}

}  // namespace eng
