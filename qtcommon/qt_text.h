// Conversions between the programs' wide texts and Qt's strings, and file names between Qt and
// the file system.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace qtcommon {

inline QString QtText(const std::u16string &text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string WideText(const QString &text) { return text.toStdU16String(); }

// The same for UTF-8 texts.
inline QString QtText(const std::string &utf8) { return QString::fromStdString(utf8); }
inline std::string Utf8Text(const QString &text) { return text.toStdString(); }

// A file name in the file system's own bytes, and back: any file that can be listed can be named.
inline std::string LocalName(const QString &name) { return QFile::encodeName(name).toStdString(); }
inline QString QtName(const std::string &name) { return QFile::decodeName(name.c_str()); }

}  // namespace qtcommon
