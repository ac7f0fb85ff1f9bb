/*
 * Swaps the Qt translator in use. Each call first removes and destroys the one installed before.
 * For Simplified Chinese it then loads qtbase's zh_CN translation from Qt's translations folder
 * and installs it; every other language but English gets zh_TW.
 */
#include "qtcommon/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace qtcommon {

bool UseQtTranslations(platform::UiLanguage language) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    if (language == platform::UiLanguage::English) return true;

    const QLocale locale(language == platform::UiLanguage::SimplifiedChinese ? QStringLiteral("zh_CN") : QStringLiteral("zh_TW"));
    auto translator = std::make_unique<QTranslator>();
    // The old translator is already gone by here, so a failed load leaves Qt's texts in English.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace qtcommon
