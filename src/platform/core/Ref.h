#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/FatalError.h"
#include "platform/core/Object.h"

namespace rt {

// A weak handle to a scene object or component. It knows whether its target still lives; using a
// dead or empty handle throws FatalError naming the target instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->liveness() : nullptr;
    }

    // True when the handle is set and its target has not been destroyed.
    bool alive() const { return life_ && life_->alive; }
    explicit operator bool() const { return alive(); }
    bool empty() const { return !life_; }

    T* get() const { return alive() ? ptr_ : nullptr; }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && life_ == o.life_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U> friend class Ref;

    T* checked() const {
        if (!life_) throw FatalError("use of an empty handle");
        if (!life_->alive) throw FatalError("use of a handle to destroyed " + life_->description());
        return ptr_;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

} // namespace rt
