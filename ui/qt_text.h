#pragma once

#include <QFile>
#include <QString>
#include <string>

#include "core/native_name.h"

namespace kronabel {

inline QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
inline QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline std::string utf8(const QString& text) {
    return text.toStdString();
}

// A label's or message's text: the program's CR LF line breaks as Qt's.
inline QString lines(const std::string& text) {
    return qs(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The native name kept in an item's data, as its exact bytes.
inline QByteArray native_bytes(const NativePath& path) {
    return QByteArray::fromStdString(path.native());
}
inline NativePath native_path(const QByteArray& bytes) {
    return NativePath(bytes.toStdString());
}

// A path Qt names, as the operating system names it.
inline NativePath local_path(const QString& path) {
#ifdef _WIN32
    return NativePath(path.toStdWString());
#else
    return NativePath(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace kronabel
