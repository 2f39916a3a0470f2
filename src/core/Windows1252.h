#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The single-byte Windows-1252 text of the files the program shares with other programs
// (config.ini, backups, exports, the dashboard page).
namespace Windows1252 {

QString decode(const QByteArray& bytes);

// The text's bytes, or nothing when a character has no Windows-1252 byte; that character is
// then written into *unrepresentable (whole, also when it lies outside the basic plane).
std::optional<QByteArray> encode(const QString& text, QString* unrepresentable = nullptr);

// The first character of the text that has no Windows-1252 byte, whole; empty when every
// character has one.
QString firstUnrepresentable(const QString& text);

// Lines of a file, accepting CR LF and LF line ends.
QStringList splitLines(const QString& text);

}  // namespace Windows1252
