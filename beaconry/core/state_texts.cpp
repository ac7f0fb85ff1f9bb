/*
 * Holds the fixed state texts in three interface languages and picks one through the column that
 * platform::ColumnOf gives for a language.
 */
#include "beaconry/core/state_texts.h"

#include <array>

namespace beaconry {
namespace {

using Texts = std::array<std::string_view, 3>;  // Simplified Chinese, Traditional Chinese, English

constexpr Texts kOffline{"离线", "離綫", "Offline"};
constexpr Texts kPaused{"暂停监控。", "暫停監控。", "Pause monitor."};
constexpr Texts kShared{"有多台打印机安装在相同的端口。", "有多台列印機安裝在相同的端口。",
                        "One or more printers are using the same port."};

}  // namespace

std::string_view FixedStateText(StateKind kind, platform::UiLanguage language) {
    // The column indexes three-entry arrays ordered Simplified Chinese, Traditional Chinese,
    // English, so it must be 0, 1 or 2.
    const std::size_t column = platform::ColumnOf(language);
    switch (kind) {
    case StateKind::Offline: return kOffline[column];
    case StateKind::Paused: return kPaused[column];
    case StateKind::Shared: return kShared[column];
    // Pending, Ok and Error get a single space, the same text a new RowView starts with.
    default: return " ";
    }
}

}  // namespace beaconry
