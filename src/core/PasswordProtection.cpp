/*
 * Encrypts the configuration password with libsodium secretbox and reads it back. protect gets the
 * key through keyForWriting, which reads the key file or creates it. It then stores the marker
 * plus the base64 of a random nonce followed by the MAC and ciphertext. reveal only reads the key,
 * so decrypting never creates one. Both run sodium_init once through initialised() first; on
 * failure they return nothing, with a message in the optional error text.
 */
#include "core/PasswordProtection.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QStandardPaths>

namespace PasswordProtection {
namespace {

const QString kMarker = QStringLiteral("$sb1$");

bool initialised() {
  // Cached in a function-local static, so sodium_init runs once; it returns 1 when already
  // initialised, which the ≥ 0 test also accepts.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::optional<QByteArray> readKey(QString* error) {
  QFile file(keyFilePath());
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("La clé de déchiffrement du mot de passe est introuvable (%1).").arg(keyFilePath());
    return std::nullopt;
  }
  const QByteArray key = file.readAll();
  // secretbox takes exactly crypto_secretbox_KEYBYTES bytes, so a shorter or longer file is
  // refused rather than used.
  if (key.size() != crypto_secretbox_KEYBYTES) {
    if (error) *error = QStringLiteral("La clé de déchiffrement du mot de passe est illisible (%1).").arg(keyFilePath());
    return std::nullopt;
  }
  return key;
}

std::optional<QByteArray> keyForWriting(QString* error) {
  // An existing key is never replaced: a new one would leave every stored password impossible to
  // decrypt.
  if (QFile::exists(keyFilePath())) return readKey(error);
  const QFileInfo info(keyFilePath());
  if (!QDir().mkpath(info.absolutePath())) {
    if (error) *error = QStringLiteral("Impossible de créer le dossier %1.").arg(info.absolutePath());
    return std::nullopt;
  }
  QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QByteArray key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), key.size());
  // The key is written whole under a name of its own, then given its name only if no other
  // program gave it one meanwhile: two programs starting at once share the first key.
  QTemporaryFile file(keyFilePath() + QStringLiteral(".XXXXXX"));
  // Permissions are narrowed before the key bytes are written, and the file is flushed so the
  // linked name sees the whole key.
  if (!file.open() || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
      file.write(key) != key.size() || !file.flush()) {
    if (error) *error = QStringLiteral("Impossible d'écrire la clé %1.").arg(keyFilePath());
    return std::nullopt;
  }
  // When the name already exists, link fails with EEXIST instead of overwriting it, so the program
  // that loses the race reads the winner's key. The temporary name is removed when file goes out
  // of scope.
  if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(keyFilePath()).constData()) != 0) {
    if (errno == EEXIST) return readKey(error);
    if (error) *error = QStringLiteral("Impossible d'écrire la clé %1.").arg(keyFilePath());
    return std::nullopt;
  }
  return key;
}

}  // namespace

QString keyFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/brevix/config.key");
}

bool isProtected(const QString& field) { return field.startsWith(kMarker); }

std::optional<QString> protect(const QString& password, QString* error) {
  if (!initialised()) {
    if (error) *error = QStringLiteral("Le chiffrement n'est pas disponible.");
    return std::nullopt;
  }
  const auto key = keyForWriting(error);
  if (!key) return std::nullopt;
  const QByteArray clear = password.toUtf8();
  // Layout: the nonce, then the MAC and the ciphertext. An 8-byte password gives 24 + 16 + 8 = 48
  // bytes, which is 64 base64 characters.
  QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(clear.constData()), clear.size(),
                        nonce, reinterpret_cast<const unsigned char*>(key->constData()));
  // Base64 holds neither "|" nor a line break, which the file cannot carry.
  return kMarker + QString::fromLatin1(box.toBase64());
}

std::optional<QString> reveal(const QString& field, QString* error) {
  if (!isProtected(field)) return field;
  if (!initialised()) {
    if (error) *error = QStringLiteral("Le chiffrement n'est pas disponible.");
    return std::nullopt;
  }
  const auto key = readKey(error);
  if (!key) return std::nullopt;
  const QByteArray box = QByteArray::fromBase64(field.mid(kMarker.size()).toLatin1());
  const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Clamped at 0 so that a truncated box never asks for a negative size; the length check below
  // then refuses it.
  QByteArray clear(std::max<qsizetype>(box.size() - overhead, 0), '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
  // open_easy fails when the key differs or the text was altered, since the MAC no longer matches.
  if (box.size() < overhead ||
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 box.size() - crypto_secretbox_NONCEBYTES, nonce,
                                 reinterpret_cast<const unsigned char*>(key->constData())) != 0) {
    if (error) *error = QStringLiteral("Le mot de passe enregistré dans config.ini ne peut pas être déchiffré avec la clé %1.").arg(keyFilePath());
    return std::nullopt;
  }
  return QString::fromUtf8(clear);
}

}  // namespace PasswordProtection
