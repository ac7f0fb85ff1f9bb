/*
 * Builds the menu table once, on the first call of MainMenus, and keeps it for the rest of the
 * run. It also derives from that table the menus the reduced window leaves out.
 */
#include "glyphmill/settings/menu_layout.h"

namespace glyphmill {

const std::vector<MenuDefinition> &MainMenus() {
    // Six menus, of which only the first two stay in the reduced window; the help menu's {0, {}}
    // entry is its separator.
    static const std::vector<MenuDefinition> menus = {
        {u"文件(&F)", {{kCommandExit, u"退出(&X)"}}, true},
        {u"通讯(&C)", {{kCommandLinkSettings, u"通讯设置(&C)..."}}, true},
        {u"字体(&O)",
         {{kCommandBitmapFont, u"点阵字体生成(&B)..."},
          {kCommandFontDownload, u"字体下载(&F)..."},
          {kCommandDataFileDownload, u"编码文件下载(&C)..."}},
         false},
        {u"图形(&G)", {{kCommandGraphicDownload, u"图形下载(&G)..."}}, false},
        {u"工具(&T)",
         {{kCommandShowResources, u"显示/刷新内部资源(&R)"},
          {kCommandFormat, u"设备格式化(&F)"},
          {kCommandDelete, u"文件删除(&D)"},
          {kCommandTestPrint, u"测试打印(&P)"}},
         false},
        {u"帮助(&H)",
         {{kCommandLanguage, u"语言设置(&L)..."}, {0, {}}, {kCommandHelp, u"帮助文档(&F)"}, {kCommandAbout, u"关于(&A)..."}},
         false},
    };
    return menus;
}

std::vector<MenuDefinition> RestoredMenus() {
    std::vector<MenuDefinition> restored;
    // The copy keeps the table's order, which gives the last four menus.
    for (const MenuDefinition &menu : MainMenus())
        if (!menu.inReducedWindow) restored.push_back(menu);
    return restored;
}

}  // namespace glyphmill
