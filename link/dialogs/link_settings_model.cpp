/*
 * Drives the link settings dialog. It holds the working copy, the family, the language and the
 * memory, plus one page model per page, all built over copy_ and devices_ so that edits on any
 * page land in the same record. open selects the language and memory and shows the first page. The
 * choose methods keep the language, memory and page lists in step, and showPage refills a page
 * when it becomes visible. ok collects a network page, tests the port, and only on success stores
 * the choices and sets result_.
 */
#include "link/dialogs/link_settings_model.h"

#include <algorithm>

#include "link/communication/communication_exception.h"
#include "link/message_numbers.h"

namespace printer_link {

LinkSettingsModel::LinkSettingsModel(const LinkDialogInputs &inputs, LinkDialogOwner &owner, LinkDevices devices)
    : owner_(owner),
      devices_(std::move(devices)),
      copy_{inputs.port, inputs.netIPVersion, inputs.startedWithParameters},
      family_(inputs.comType == 2 ? 2 : 1),
      language_(inputs.language),
      memory_(inputs.memory),
      choices_(inputs.languages),
      serial_(copy_, devices_),
      parallel_(copy_),
      usb_(copy_, owner, devices_),
      network_(copy_, owner),
      installed_(copy_, owner, devices_) {
    std::vector<std::string> names;
    for (const LanguageChoice &choice : choices_) names.push_back(choice.name);
    languages_.fill(std::move(names));
    // Entry positions match LinkPage values: chooseFamily casts a position to a page, and showPage
    // selects the entry at static_cast<int>(page).
    families_.fill({"COM", "LPT", "USB", "NET"});
}

void LinkSettingsModel::setLanguageNames(std::vector<std::string> names) {
    // An empty list keeps the current names, so the lists never become empty through these
    // setters.
    if (!names.empty()) languages_.fill(std::move(names));
}

void LinkSettingsModel::setFamilyNames(std::vector<std::string> names) {
    if (!names.empty()) families_.fill(std::move(names));
}

std::vector<Memory> LinkSettingsModel::memoryTypesOf(const std::string &language) const {
    for (const LanguageChoice &choice : choices_)
        if (choice.name == language) return choice.memories;
    // An unknown language offers Flash only, so the memory list is never empty, and
    // memories[position] and front() always have an element.
    return {Memory::Flash};
}

void LinkSettingsModel::open() {
    // The list's own search finds the first entry that begins with the name; only an entry
    // that is the name exactly counts.
    const int found = languages_.findPrefix(language_);
    // For example, entries "AB" then "A" with stored language "A" find "AB" first; that entry
    // fails the exact match, so entry 0 is chosen.
    if (found >= 0 && languages_.entries[static_cast<size_t>(found)] == language_) {
        languages_.select(found);
    } else {
        languages_.select(0);
        // language_ is taken from the list, so it names a shown entry.
        language_ = languages_.text;
    }
    fillMemories();
    showPage(firstPage());
}

void LinkSettingsModel::fillMemories() {
    const std::vector<Memory> memories = memoryTypesOf(language_);
    std::vector<std::string> names;
    for (Memory memory : memories) names.emplace_back(MemoryName(memory));
    memories_.fill(std::move(names));
    const auto current = std::find(memories.begin(), memories.end(), memory_);
    // The stored memory type is kept if the language offers it; otherwise the first one is used,
    // and memory_ is updated to match.
    const int position = current == memories.end() ? 0 : int(current - memories.begin());
    memories_.select(position);
    memory_ = memories[std::size_t(position)];
}

LinkPage LinkSettingsModel::firstPage() const {
    if (family_ == 2) return LinkPage::InstalledPrinters;
    switch (copy_.port.PortType) {
    case kParallelPort: return LinkPage::Parallel;
    case kUsbClassPrinter:
    case kVendorUsbDevice: return LinkPage::Usb;
    case kNetworkPrinter: return LinkPage::Network;
    default: return LinkPage::Serial;
    }
}

void LinkSettingsModel::chooseLanguage(int position) {
    if (!languages_.has(position)) return;
    languages_.select(position);
    language_ = languages_.text;
    fillMemories();
    // fillMemories kept memory_ when it was offered, but changing the language always resets it
    // here to the first type.
    memories_.select(0);
    memory_ = memoryTypesOf(language_).front();
}

void LinkSettingsModel::chooseMemory(int position) {
    if (!memories_.has(position)) return;
    memories_.select(position);
    // After has() passes, position indexes the same list that fillMemories built from
    // memoryTypesOf(language_).
    memory_ = memoryTypesOf(language_)[std::size_t(position)];
}

void LinkSettingsModel::chooseFamily(int position) {
    // Family 2 ignores this, and only positions 0 to Network are mapped to a page.
    if (family_ == 1 && position >= 0 && position <= static_cast<int>(LinkPage::Network))
        showPage(static_cast<LinkPage>(position));
}

void LinkSettingsModel::showPage(LinkPage page) {
    if (family_ == 2) {
        if (page != LinkPage::InstalledPrinters) return;
    } else {
        // Choosing the visible page again does nothing, so its fields are not refilled. Family 2
        // has no such check and refills on every call.
        if (page == LinkPage::InstalledPrinters || page == LinkPage::None || page == visible_) return;
        families_.select(static_cast<int>(page));
    }
    visible_ = page;
    switch (page) {
    case LinkPage::Serial: serial_.fill(); break;
    case LinkPage::Parallel: parallel_.fill(); break;
    case LinkPage::Usb: usb_.fill(); break;
    case LinkPage::Network: network_.fill(); break;
    case LinkPage::InstalledPrinters: installed_.fill(); break;
    case LinkPage::None: break;
    }
}

bool LinkSettingsModel::ok() {
    if (copy_.port.PortType == kNetworkPrinter) {
        // Only a network printer needs collecting, and the family decides which page holds it.
        if (family_ == 2) installed_.collect();
        else network_.collect();
    }
    platform::Outcome opened;
    try {
        opened = devices_.testPort(copy_.port);
    } catch (const CommunicationException &error) {
        // A thrown CommunicationException becomes a failure carrying its text, so it is shown the
        // same way as a returned failure.
        opened = platform::Failure{error.what()};
    }
    if (!opened) {
        owner_.showFailure(messages::kPortCannotOpen, opened.cause());
        return false;
    }
    // Failures to store the choice or bind the module are reported, but OK still completes.
    if (!owner_.storePrinterChoice(language_, memory_)) owner_.showMessage(messages::kSettingsNotWritten);
    if (!owner_.bindModule(language_)) owner_.showMessage(messages::kNoModule);
    // result_ is filled only here, after the port test has passed.
    result_ = {true, copy_.port, language_, memory_, copy_.netIPVersion};
    return true;
}

}  // namespace printer_link
