/*
 * Helpers shared by the mail-merge tests: they insert client, invoice, payment and category rows
 * straight into the test database with SQL and return the new row's id, and they write, read, copy
 * and zip the files a merge works on. The row structs carry defaults, so a test names only the
 * fields it cares about through designated initialisers. buildPackage and runIn call the zip
 * program directly, so the tests that use them need it on the path.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "TestDatabase.h"
#include "core/Database.h"

// Rows for the mail-merge tests, inserted straight into the tables, and the merge's files.
namespace MergeFixture {

// Defaults for an inserted client; empty strings are bound as given, and the phone, mobile and
// email fields carry fixed values.
struct Client {
  QString civilite{};
  QString nom{};
  QString prenom{};
  QString societe{};
  QString adresse{};
  QString cp{};
  QString ville{};
  QString pays{};
  QString tel = QStringLiteral("01 02 03 04 05");
  QString gsm = QStringLiteral("06 07 08 09 10");
  QString fax = QString();
  QString email = QStringLiteral("client@example.fr");
};

inline int addClient(TestDatabase& db, const Client& c) {
  db.exec(QStringLiteral(
              "INSERT INTO client (date_creation, civilite, nom, prenom, societe, adresse, code_postal, "
              "ville, pays, tel_fixe, tel_port, fax, email) VALUES ('2026-01-05', ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?)"),
          {c.civilite, c.nom, c.prenom, c.societe, c.adresse, c.cp, c.ville, c.pays, c.tel, c.gsm, c.fax,
           c.email});
  // The new row's id is read back as the largest id_client, so this relies on each insert getting
  // a larger id than every row before it.
  return db.scalar(QStringLiteral("SELECT MAX(id_client) FROM client")).toInt();
}

// Defaults for an inserted invoice: a "Facture" numbered 1, with carriage and deposit of 0 stored
// as text and category 0 standing for none.
struct Invoice {
  int idClient = 0;
  int numero = 1;
  QDate date = QDate(2026, 3, 10);
  QString contenu{};
  QString port = QStringLiteral("0");
  QString acompte = QStringLiteral("0");
  QString commentaires{};
  int categorie = 0;
  QString type = QStringLiteral("Facture");
};

// The same date fills both the creation and the due date, and the client column gets a fixed
// snapshot text.
inline int addInvoice(TestDatabase& db, const Invoice& f) {
  db.exec(
      QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                     "date_echeance, contenu, port, acompte, commentaires, id_categorie) VALUES (?, ?, ?, "
                     "'instantané;', ?, ?, ?, ?, ?, ?, ?)"),
      {f.numero, f.type, f.idClient, f.date, f.date, f.contenu, f.port, f.acompte, f.commentaires,
       f.categorie});
  return db.scalar(QStringLiteral("SELECT MAX(id_facture) FROM facture")).toInt();
}

// The amount is bound as text, so a test can store comma decimals or a value that is not a number
// at all.
inline void addPayment(TestDatabase& db, int idFacture, const QString& montant) {
  db.exec(
      QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES (?, "
                     "'2026-03-20', 'Chèque', ?)"),
      {idFacture, montant});
}

inline int addCategory(TestDatabase& db, const QString& name) {
  db.exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
  return db.scalar(QStringLiteral("SELECT MAX(id_categorie) FROM categorie")).toInt();
}

// The repository's mail-merge files (command templates and shipped templates).
inline QString sourceFolder() {
  // Finds the shipped mail-merge folder relative to the folder of the schema file whose path the
  // build passes in as BREVIX_SCHEMA_FILE.
  return QFileInfo(QStringLiteral(BREVIX_SCHEMA_FILE)).absolutePath() +
         QStringLiteral("/../resources/mailmerge");
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates any missing parent folders and truncates an existing file; the ASSERT only returns from
// this helper, so the calling test carries on after a failed open.
inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// Gives a program folder the two command templates the program ships.
inline void installCommandTemplates(const QString& programFolder) {
  for (const char* name : {"ext.tpl", "comp.tpl"}) {
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(programFolder + u'/' + QLatin1String(name));
    ASSERT_TRUE(
        QFile::copy(sourceFolder() + u'/' + QLatin1String(name), programFolder + u'/' + QLatin1String(name)));
  }
}

// Runs a program in a folder and returns its standard output (the tests' own use of the
// archiver, to build and open packages).
inline QByteArray runIn(const QString& folder, const QString& program, const QStringList& arguments) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(program, arguments);
  // waitForFinished uses Qt's default timeout of thirty seconds; a timeout or a non-zero exit is
  // reported without stopping the test.
  EXPECT_TRUE(p.waitForFinished()) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// An OpenOffice Writer package made of these parts, "mimetype" first and stored.
inline void buildPackage(const QString& path, const QByteArray& content) {
  // The parts are laid out in a sibling folder named after the package and removed once they are
  // zipped.
  const QString parts = path + QStringLiteral(".parts");
  QDir(parts).removeRecursively();
  writeFile(parts + QStringLiteral("/mimetype"), "application/vnd.sun.xml.writer");
  writeFile(parts + QStringLiteral("/content.xml"), content);
  writeFile(parts + QStringLiteral("/styles.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styles/>\n");
  writeFile(parts + QStringLiteral("/META-INF/manifest.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest/>\n");
  QFile::remove(path);
  // mimetype is added alone first with -0, so it is stored without compression; every other part
  // follows with mimetype excluded, and -X leaves out extra file attributes.
  runIn(parts, QStringLiteral("zip"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-0"), path, QStringLiteral("mimetype")});
  runIn(parts, QStringLiteral("zip"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-r"), path, QStringLiteral("."),
         QStringLiteral("-x"), QStringLiteral("mimetype")});
  QDir(parts).removeRecursively();
}

// The first entry of a zip file: its name and whether it is stored uncompressed.
struct FirstEntry {
  QByteArray name;
  bool stored = false;
};
inline FirstEntry firstEntry(const QByteArray& zip) {
  FirstEntry e;
  // A zip local file header is 30 bytes and starts with the PK\x03\x04 signature; shorter or other
  // data gives an empty name and stored set to false.
  if (zip.size() < 30 || !zip.startsWith("PK\x03\x04")) return e;
  // Reads a little-endian 16-bit field of the header.
  auto u16 = [&zip](int at) {
    return static_cast<quint8>(zip[at]) | (static_cast<quint8>(zip[at + 1]) << 8);
  };
  // Offset 8 holds the compression method, where 0 means stored; offset 26 holds the name's
  // length, and the name itself follows the 30-byte header.
  e.stored = u16(8) == 0;
  e.name = zip.mid(30, u16(26));
  return e;
}

}  // namespace MergeFixture
