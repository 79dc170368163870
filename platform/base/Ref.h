#pragma once
// Reference counting shared by every scene-graph object, action and model object.
//
// A new Ref starts with a count of 1 owned by its creator. `autorelease()` hands that
// reference to the pool, which releases it when the frame ends (Director::step). Owners
// that keep an object (a parent node, a running action, a list) retain it.
// Integer::create never returns null.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class Ref {
public:
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the count reaches 0. Releasing an object with a count of 0
    // is a precondition fault: reported through the assertion hook, nothing is freed.
    void release();
    // Gives one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

// Objects waiting for the end of the frame. Draining releases each once per autorelease.
class AutoreleasePool final {
public:
    static AutoreleasePool& instance();
    void addObject(Ref* object);
    // Releases everything added so far; objects autoreleased while draining wait for the
    // next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    // The storage of the last drain, kept for the next frame's objects: a frame fills the list
    // again, and growing it from nothing allocated every frame.
    std::vector<Ref*> m_spare;
};

// A retaining pointer for C++ owners outside the scene graph (tests, caches, hosts).
template <class T>
class RefPtr final {
public:
    RefPtr() = default;
    // Implicit, so a raw pointer from create() converts wherever a RefPtr is wanted.
    RefPtr(T* object) : m_object(object) {  // NOLINT(google-explicit-constructor)
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() {
        if (m_object) m_object->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() { RefPtr().swapWith(*this); }

private:
    void swapWith(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }
    T* m_object = nullptr;
};

// A reference-counted int, for notifications that carry a number (a code from the host).
class Integer final : public Ref {
public:
    static Integer* create(int value);  // autoreleased
    int getValue() const { return m_value; }

private:
    explicit Integer(int value) : m_value(value) {}
    int m_value;
};

}  // namespace platform
