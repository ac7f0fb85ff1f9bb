/*
 * Answers, from its arguments alone, which commands may run, which tool tip a tool-bar button
 * shows and which help page opens.
 */
#include "glyphmill/dialogs/window/main_window_rules.h"

#include "printer/language_profile.h"

namespace glyphmill {

bool CommandEnabled(int command, const CommandState &state) {
    // The reduced check comes first, so Delete or Test Print stay disabled even with rows selected
    // until the link is set up.
    if (state.reduced) return command == kCommandExit || command == kCommandLinkSettings || command == kCommandHelp;
    switch (command) {
        case kCommandDataFileDownload: {
            const printer::LanguageProfile *profile = printer::FindLanguage(state.language);
            // Enabled only for a command language with a known profile that carries a data file;
            // an unknown language disables it.
            return profile && profile->dataFile;
        }
        case kCommandDelete: return state.selectedFiles >= 1;
        case kCommandTestPrint: return state.selectedFiles == 1;
        default: return true;
    }
}

std::u16string ToolTipText(int button, platform::UiLanguage language) {
    struct Tip {
        int button;
        const char16_t *texts[3];
    };
    static constexpr Tip kTips[] = {
        {kButtonLinkSettings, {u"通讯设置", u"通訊設置", u"Communication Settings"}},
        {kButtonBitmapFont, {u"点阵字体生成", u"點陣字體生成", u"Create Bitmap Font"}},
        {kButtonShowResources, {u"显示/刷新内部资源", u"顯示/刷新內部資源", u"Show and Refresh Resources"}},
        {kButtonFormat, {u"设备格式化", u"設備格式化", u"Format Device"}},
    };
    // Column 2 holds the English text and also serves any language other than the two Chinese
    // ones.
    const int column = language == platform::UiLanguage::SimplifiedChinese    ? 0
                       : language == platform::UiLanguage::TraditionalChinese ? 1
                                                                    : 2;
    for (const Tip &tip : kTips)
        if (tip.button == button) return tip.texts[column];
    return {};
}

std::filesystem::path HelpFile(platform::UiLanguage language) {
    return language == platform::UiLanguage::English ? "help/Glyphmill_EN.html" : "help/Glyphmill_CN.html";
}

}  // namespace glyphmill
