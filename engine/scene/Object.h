#pragma once
#include <memory>

namespace ambient {

class Object;

// Shared with every handle to an object; outlives the object itself.
struct ObjectLife {
    Object* object = nullptr;
    bool destroyed = false;
};

// Base of scene objects and components: anything a handle can refer to.
class Object {
public:
    Object() : _life(std::make_shared<ObjectLife>()) { _life->object = this; }
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        _life->destroyed = true;
        _life->object = nullptr;
    }

    bool IsDestroyed() const { return _life->destroyed; }
    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

protected:
    // A copy is a new object: it shares nothing with the original's handles.
    Object(const Object&) : Object() {}
    void MarkDestroyed() { _life->destroyed = true; }

private:
    std::shared_ptr<ObjectLife> _life;
};

// A reference to an object (or to an interface a component implements) that reads as none once the
// object is destroyed, so "the static slot holds a destroyed owner" is a plain null test.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
    Handle(U* p) {
        if (p) {
            _ptr = p;
            _object = static_cast<const Object*>(p);
            _life = _object->Life();
        }
    }
    template <class U>
    Handle(const Handle<U>& other)
        : _life(other.LifeToken()), _object(other.TargetObject()), _ptr(other.RawPointer()) {}

    // For interface targets: `object` is the component that implements `target`.
    Handle(const Object* object, T* target) {
        if (object && target) {
            _life = object->Life();
            _object = object;
            _ptr = target;
        }
    }

    T* Get() const { return (_life && !_life->destroyed) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _life.reset();
        _object = nullptr;
        _ptr = nullptr;
    }
    // Same target, whether or not it still lives.
    bool operator==(const Handle& o) const { return _ptr == o._ptr && _life == o._life; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    const std::shared_ptr<ObjectLife>& LifeToken() const { return _life; }
    T* RawPointer() const { return _ptr; }
    // The object the handle was made from (the component behind an interface), live or not.
    const Object* TargetObject() const { return Get() ? _object : nullptr; }

private:
    std::shared_ptr<ObjectLife> _life;
    const Object* _object = nullptr;
    T* _ptr = nullptr;
};

}  // namespace ambient
