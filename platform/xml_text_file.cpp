/*
 * Loads one UTF-8 XML file with tinyxml2 and gives out its top-level elements by exact name, plus
 * helpers that turn element and attribute text into UTF-16 through FromUtf8.
 */
#include "platform/xml_text_file.h"

#include "platform/text_codec.h"

namespace platform {

XmlTextFile::XmlTextFile(const std::filesystem::path &path) {
    // An empty path is never handed to the parser and leaves the file unloaded.
    loaded_ = !path.empty() && document_.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS;
}

const tinyxml2::XMLElement *XmlTextFile::section(std::string_view name) const {
    if (!loaded_) return nullptr;
    // Only direct children of the document are searched, and names must match case for case.
    for (auto *element = document_.FirstChildElement(); element; element = element->NextSiblingElement())
        if (name == element->Name()) return element;
    return nullptr;
}

std::u16string ElementText(const tinyxml2::XMLElement *element) {
    const char *text = element ? element->GetText() : nullptr;
    return text ? FromUtf8(text) : std::u16string();
}

std::u16string AttributeText(const tinyxml2::XMLElement *element, const char *name) {
    const char *text = element ? element->Attribute(name) : nullptr;
    return text ? FromUtf8(text) : std::u16string();
}

const tinyxml2::XMLElement *FindDepthFirst(const tinyxml2::XMLElement *element, std::string_view name) {
    // element must not be null, because its name is read before anything else. The search visits
    // each element before its children, so the shallowest earlier match wins.
    if (name == element->Name()) return element;
    for (auto *child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (auto *found = FindDepthFirst(child, name)) return found;
    return nullptr;
}

}  // namespace platform
