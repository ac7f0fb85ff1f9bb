/*
 * Keeps one memory's objects in a vector with a running byte count. store replaces an object of
 * the same name in the same group after checking the room it would free, remove deletes by
 * wildcard within a group, and find looks up an exact name. Each change adjusts used_ by the bytes
 * it adds or drops, so freeBytes is always capacity minus the held sizes.
 */
#include "tools/printer-emulator/memory_store.h"

#include <algorithm>

namespace emulator {
namespace {

// Objects of the same name replace each other only within their group: a font and a graphic
// may share a name in languages that keep them apart.
ObjectGroup groupOf(ObjectKind kind) {
    // Both font kinds share one group, so a bitmap font replaces a TrueType font of the same name,
    // while a data file only meets other kinds outside the font and graphic groups.
    if (isFont(kind)) return ObjectGroup::Fonts;
    if (kind == ObjectKind::Graphic) return ObjectGroup::Graphics;
    return ObjectGroup::Any;
}

}  // namespace

std::string_view memoryName(Memory memory) { return memory == Memory::Ram ? "RAM" : "FLASH"; }

std::string_view kindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BitmapFont: return "bitmap font";
        case ObjectKind::TrueTypeFont: return "TrueType font";
        case ObjectKind::Graphic: return "graphic";
        case ObjectKind::DataFile: return "data file";
    }
    return "object";
}

bool inGroup(ObjectKind kind, ObjectGroup group) {
    switch (group) {
        case ObjectGroup::Any: return true;
        case ObjectGroup::Fonts: return isFont(kind);
        case ObjectGroup::Graphics: return kind == ObjectKind::Graphic;
    }
    return false;
}

// On a mismatch after a "*", the star swallows one more name character and matching restarts just
// after it: "A*C" against "ABXC" retries at B and at X before C matches.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative matching with one back-tracking point for the last "*".
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Only trailing "*"s may remain unmatched, which is why "AB*" matches "AB" but "AB?" does not.
    return p == pattern.size();
}

// This uses groupOf rather than inGroup, so it finds exactly the object that store would replace.
std::vector<StoredObject>::const_iterator MemoryStore::sameAs(std::string_view name, ObjectKind kind) const {
    return std::find_if(objects_.begin(), objects_.end(), [&](const StoredObject &held) {
        return held.name == name && groupOf(held.kind) == groupOf(kind);
    });
}

// For example, with 100 bytes free and a 30-byte font of that name already held, a new font may
// take 130.
uint64_t MemoryStore::room(std::string_view name, ObjectKind kind) const {
    const auto same = sameAs(name, kind);
    return freeBytes() + (same == objects_.end() ? 0 : same->size());
}

bool MemoryStore::store(StoredObject object) {
    const auto same = sameAs(object.name, object.kind);
    const uint64_t released = same == objects_.end() ? 0 : same->size();
    // Nothing changes before this test passes, so a failed store leaves the old object in place.
    if (object.size() > freeBytes() + released) return false;
    if (same != objects_.end()) objects_.erase(same);
    used_ = used_ - released + object.size();
    // New and replacing objects go to the end, so objects() lists them in storing order with the
    // latest last.
    objects_.push_back(std::move(object));
    return true;
}

size_t MemoryStore::remove(std::string_view pattern, ObjectGroup group) {
    size_t removed = 0;
    // used_ and the count are updated inside the predicate, once for each object erased.
    std::erase_if(objects_, [&](const StoredObject &held) {
        if (!inGroup(held.kind, group) || !wildcardMatch(pattern, held.name)) return false;
        used_ -= held.size();
        ++removed;
        return true;
    });
    return removed;
}

void MemoryStore::clear() {
    objects_.clear();
    used_ = 0;
}

// Returns the first match in storage order; the pointer is invalidated by a later store, remove or
// clear, because those change the vector.
const StoredObject *MemoryStore::find(std::string_view name, ObjectGroup group) const {
    for (const StoredObject &held : objects_)
        if (held.name == name && inGroup(held.kind, group)) return &held;
    return nullptr;
}

}  // namespace emulator
