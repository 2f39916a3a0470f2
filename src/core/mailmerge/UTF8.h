#pragma once

#include <QByteArray>
#include <QString>

namespace UTF8 {

// The UTF-8 bytes of a text, without a terminating zero: what the merge writes into a template.
inline QByteArray EncodeUTF8(const QString& text) {
  return text.toUtf8();
}

}  // namespace UTF8
