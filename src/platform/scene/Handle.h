// Checked handles: a link to an object or component that reads as none once it is destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

// Base of everything that handles can point at.
class Object {
 public:
  Object() = default;
  Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  bool alive() const { return life_->alive; }
  // Never given to another object, even one made later at the same address (a copy gets its own).
  std::uint64_t serial() const { return serial_; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  static std::uint64_t nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
  }
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  std::uint64_t serial_ = nextSerial();
};

// Thrown when game code goes through a handle whose object is gone.
class MissingObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
  // Only where a U* is a T* (a derived class's link to its base); a cast down is written out.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  // True when the link was set once but its target has been destroyed since.
  bool dangling() const { return life_ && !life_->alive; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw MissingObjectError("use of a destroyed or unset object link");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace eng
