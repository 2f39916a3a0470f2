#pragma once

#include <QString>
#include <optional>

// The password field of config.ini is kept encrypted (libsodium secretbox) with a random key
// stored in a per-user key file (mode 0600) outside the program's folder. A protected field
// starts with a marker; a field without it is a password written in clear text.
namespace PasswordProtection {

// The key file: <user configuration folder>/brevix/config.key.
QString keyFilePath();

bool isProtected(const QString& field);

// The protected form of a password, creating the key file on first use. Nothing on failure,
// with the reason in *error.
std::optional<QString> protect(const QString& password, QString* error);

// The password held by a field: a clear field unchanged, a protected one decrypted. Nothing
// when a protected field cannot be decrypted (no key file, another key), with the reason.
std::optional<QString> reveal(const QString& field, QString* error);

}  // namespace PasswordProtection
