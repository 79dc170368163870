#include "platform/base/Ref.h"

#include <algorithm>

#include "platform/base/Assert.h"

namespace platform {

Ref::~Ref() = default;

void Ref::retain() { ++m_referenceCount; }

void Ref::release() {
    if (m_referenceCount == 0) {
        PLATFORM_REPORT("Ref::release on an object that holds no reference");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects released at exit may still autorelease others.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others: those wait for the
    // next drain, so the list is taken out before anything is released.
    std::vector<Ref*> draining;
    draining.swap(m_objects);
    m_objects.swap(m_spare);
    for (Ref* object : draining) object->release();
    draining.clear();
    if (m_spare.capacity() < draining.capacity()) m_spare.swap(draining);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

Integer* Integer::create(int value) {
    auto* integer = new Integer(value);
    integer->autorelease();
    return integer;
}

}  // namespace platform
