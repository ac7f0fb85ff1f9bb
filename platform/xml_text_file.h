// The XML text files next to the programs (their language files, Setting.xml): UTF-8 documents
// whose top-level elements are sections found by name, their texts handed out as UTF-16. A file
// that is missing or not well-formed has no sections, so every lookup in it finds nothing.
#pragma once

#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class XmlTextFile {
public:
    explicit XmlTextFile(const std::filesystem::path &path);
    XmlTextFile(const XmlTextFile &) = delete;
    XmlTextFile &operator=(const XmlTextFile &) = delete;

    bool loaded() const { return loaded_; }
    // The first top-level element of that exact name, or null.
    const tinyxml2::XMLElement *section(std::string_view name) const;

private:
    tinyxml2::XMLDocument document_;
    bool loaded_ = false;
};

// The element's text (empty for a null element or one without text).
std::u16string ElementText(const tinyxml2::XMLElement *element);
// An attribute's text (empty when it is missing).
std::u16string AttributeText(const tinyxml2::XMLElement *element, const char *name);
// The element itself or its first descendant of that name, in document order; null if none.
const tinyxml2::XMLElement *FindDepthFirst(const tinyxml2::XMLElement *element, std::string_view name);

}  // namespace platform
