/*
 * Builds the database state and the exact bytes that backup tests compare against: fill() empties
 * every table named by BackupTables and inserts the sample rows, file() spells out the
 * Windows-1252 backup of those rows, and snapshot() turns any database into comparable text. A
 * round-trip test calls fill(), writes or restores a backup, then checks the bytes against file()
 * or the rows against an earlier snapshot(). giveDatesAPart0() must run after fill(), because it
 * updates rows by the ids fill() gives them. contents() and writeFile() move the backup bytes to
 * and from disk.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "TestDatabase.h"
#include "core/backup/BackupTables.h"

// A small database with rows in every table, whose values hold what a backup must carry
// unchanged (apostrophes, backslashes, accents, "€", "Û", empty texts, a rubrique row, ";" and "#"),
// and the backup file it gives, byte for byte.
namespace BackupFixture {

// Only rows are removed, not tables. This also removes the default rows that TestDatabase::reset()
// inserts, so fill()'s rows end up the only ones.
inline void emptyEveryTable(TestDatabase& db) {
  for (const BackupTables::Table& t : BackupTables::all()) db.exec(QStringLiteral("DELETE FROM ") + t.name);
}

// Rows are inserted with explicit ids and every column. That keeps the ids written in file()
// fixed, and keeps the links between tables: the deposits and the payment point to document 12,
// and documents 12 and 13 point to clients 4 and 9.
inline void fill(TestDatabase& db) {
  emptyEveryTable(db);
  db.exec(QStringLiteral("INSERT INTO acompte VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)"),
          {3, 12, "2005-07-04", "Chèque", "20,00", "", 7, 12, "2026-01-31", "Espèces", "5,50", "B000003"});
  db.exec(QStringLiteral("INSERT INTO categorie VALUES (?, ?), (?, ?), (?, ?)"),
          {2, "Travaux d'été", 5, "", 6, "Fin#;"});
  db.exec(QStringLiteral("INSERT INTO client VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {4, "2005-07-04", "Mr.", "O'Brien", "Seán", "", "1 rue \\ 2", "75001", "Paris", "France",
           "01 02 03 04 05", "06", "", "sean@exemple.fr", "", ""});
  db.exec(QStringLiteral("INSERT INTO client VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {9, "2026-12-14", "", "", "", "L'Atelier « Œuvre »", "Zone d'activité", "69000", "Lyon", "Sénégal",
           "", "", "04 00", "", "RCS 123", "FR00 123"});
  db.exec(QStringLiteral(
              "INSERT INTO configuration VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {1,
           "/home/brevix/Images/Logo.bmp",
           "L'Atelier de Seán",
           "1 rue \\ 2",
           "75001 PARIS",
           "Tél. : 01 23",
           "",
           "DEVIS",
           "BON DE COMMANDE",
           "FACTURE",
           "AVOIR",
           "Merci ; à bientôt",
           "€",
           "Euros",
           "FRF",
           "6,55957",
           "20",
           "10",
           "5,5",
           "2,1",
           "Veuillez agréer…",
           "",
           "0,00",
           "01",
           "2026",
           "Client",
           ""});
  db.exec(
      QStringLiteral("INSERT INTO facture VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {12, 1, "Facture", 4, "O'Brien Seán;1 rue \\ 2;75001;Paris;01 02 03 04 05;06;;sean@exemple.fr;",
       "2026-12-14", "2027-01-13", "Chèque", "VIS-1;Vis \\ 5 mm;2;0,125;20;0|;Main d'œuvre;1,5;40,000;20;10|",
       "5,50", "25,50", "l'un#;R;#l'autre", 2, "", "oui"});
  db.exec(QStringLiteral("INSERT INTO facture VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {13, 1, "Devis", 9, "", "2026-12-15", "2026-12-15", "", "", "", "", "LIVRAISON PRÉVUE EN AOÛT", 0,
           "Facture", ""});
  // In file(), the rows of this table and of pays and reference come in another order than these
  // inserts (here "", Chèque, Virement). file() therefore checks the backup's own row order, not
  // insertion order.
  db.exec(QStringLiteral("INSERT INTO mode_paiement VALUES (?), (?), (?)"), {"Virement", "Chèque", ""});
  db.exec(QStringLiteral("INSERT INTO pays VALUES (?), (?), (?)"), {"Sénégal", "table#pays", "France"});
  db.exec(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?), (?, ?, ?, ?, ?), "
                         "(?, ?, ?, ?, ?)"),
          {"ab",    "Outils", "minuscule",   "1",     "20", "", "Électricité", "", "", "",
           "VIS-1", "Outils", "Vis \\ 5 mm", "0,125", "20", "", "Outils",      "", "", ""});
  db.exec(QStringLiteral("INSERT INTO versement VALUES (?, ?, ?, ?, ?)"),
          {2, 12, "2026-12-20", "Virement", "10,00"});
  db.exec(QStringLiteral("INSERT INTO sorties_espece VALUES (?, ?, ?, ?)"),
          {1, "2026-02-03", "12,5", "Facture n°3 d'EDF"});
}

// Gives the filled rows dates whose day, month or year is 0, as the database keeps them: a
// deposit of '2009-05-00' and one of '0000-00-00', a client of '2009-00-00', a quote of
// '2009-05-00' due '0000-00-00', a payment of '2026-12-00', an outflow of '2026-00-00'.
inline void giveDatesAPart0(TestDatabase& db) {
  db.exec(QStringLiteral("UPDATE acompte SET date_acompte = '2009-05-00' WHERE id_acompte = 3"));
  db.exec(QStringLiteral("UPDATE acompte SET date_acompte = '0000-00-00' WHERE id_acompte = 7"));
  db.exec(QStringLiteral("UPDATE client SET date_creation = '2009-00-00' WHERE id_client = 4"));
  db.exec(QStringLiteral("UPDATE facture SET date_creation = '2009-05-00', date_echeance = '0000-00-00' "
                         "WHERE id_facture = 13"));
  // These two updates have no WHERE and change every row; fill() puts a single row in each of
  // these tables.
  db.exec(QStringLiteral("UPDATE versement SET date_versement = '2026-12-00'"));
  db.exec(QStringLiteral("UPDATE sorties_espece SET date_sortie = '2026-00-00'"));
}

// Lines of Windows-1252 bytes, each followed by CR LF.
inline QByteArray lines(std::initializer_list<const char*> list) {
  // Every line gets CR LF, the last one too: lines({"a", "b"}) gives "a\r\nb\r\n".
  QByteArray bytes;
  for (const char* line : list) bytes += QByteArray(line) + "\r\n";
  return bytes;
}

// The backup file of fill()'s database.
inline QByteArray file() {
  // Fields are joined by "#;#", and each table starts with "TABLE#" and its name in capitals.
  // Dates turn from 2005-07-04 into 04/07/2005, and an empty value leaves two separators side by
  // side. A literal is cut after an escape wherever the next letter is a hex digit, because C++
  // would otherwise read that letter into the same escape.
  return lines({
      "TABLE#ACOMPTE",
      "3#;#12#;#04/07/2005#;#Ch\xe8que#;#20,00#;#",
      "7#;#12#;#31/01/2026#;#Esp\xe8"
      "ces#;#5,50#;#B000003",
      "TABLE#CATEGORIE",
      "2#;#Travaux d'\xe9t\xe9",
      "5#;#",
      "6#;#Fin#;",
      "TABLE#CLIENT",
      "4#;#04/07/2005#;#Mr.#;#O'Brien#;#Se\xe1n#;##;#1 rue \\ 2#;#75001#;#Paris#;#France#;#01 02 03 04 "
      "05#;#06#;##;#"
      "sean@exemple.fr#;##;#",
      "9#;#14/12/2026#;##;##;##;#L'Atelier \xab \x8c"
      "uvre \xbb#;#Zone d'activit\xe9#;#69000#;#Lyon#;#S\xe9n\xe9gal"
      "#;##;##;#04 00#;##;#RCS 123#;#FR00 123",
      "TABLE#CONFIGURATION",
      "1#;#/home/brevix/Images/Logo.bmp#;#L'Atelier de Se\xe1n#;#1 rue \\ 2#;#75001 PARIS#;#T\xe9l. : 01 "
      "23#;##;#"
      "DEVIS#;#BON DE COMMANDE#;#FACTURE#;#AVOIR#;#Merci ; \xe0 "
      "bient\xf4t#;#\x80#;#Euros#;#FRF#;#6,55957#;#20#;#10"
      "#;#5,5#;#2,1#;#Veuillez agr\xe9"
      "er\x85#;##;#0,00#;#01#;#2026#;#Client#;##;#",
      "TABLE#FACTURE",
      "12#;#1#;#Facture#;#4#;#O'Brien Se\xe1n;1 rue \\ 2;75001;Paris;01 02 03 04 05;06;;sean@exemple.fr;#;#"
      "14/12/2026#;#13/01/2027#;#Ch\xe8que#;#VIS-1;Vis \\ 5 mm;2;0,125;20;0|;Main d'\x9c"
      "uvre;1,5;40,000;20;10|"
      "#;#5,50#;#25,50#;#l'un#;R;#l'autre#;#2#;##;#oui",
      "13#;#1#;#Devis#;#9#;##;#15/12/2026#;#15/12/2026#;##;##;##;##;#LIVRAISON PR\xc9VUE EN AO\xdbT#;#0#;#"
      "Facture#;#",
      "TABLE#MODE_PAIEMENT",
      "",
      "Ch\xe8que",
      "Virement",
      "TABLE#PAYS",
      "France",
      "S\xe9n\xe9gal",
      "table#pays",
      "TABLE#REFERENCE",
      "#;#Outils#;##;##;#",
      "#;#\xc9lectricit\xe9#;##;##;#",
      "VIS-1#;#Outils#;#Vis \\ 5 mm#;#0,125#;#20",
      "ab#;#Outils#;#minuscule#;#1#;#20",
      "TABLE#VERSEMENT",
      "2#;#12#;#20/12/2026#;#Virement#;#10,00",
      "TABLE#SORTIES_ESPECE",
      "1#;#03/02/2026#;#12,5#;#Facture n\xb0"
      "3 d'EDF",
  });
}

// Every row of every table, in a fixed order, as text: what a test compares before and after.
inline QString snapshot(TestDatabase& db) {
  QStringList out;
  for (const BackupTables::Table& t : BackupTables::all()) {
    QStringList columns;
    for (const BackupTables::Column& c : t.columns) columns << c.name;
    // ORDER BY every column makes the row order independent of insertion and storage, so two
    // snapshots of the same rows compare equal.
    Query q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.name, columns.join(u',')));
    // Each table's header line comes before its rows. A row's values are joined by "|" and lines
    // by "\n", so a pays table holding France and Sénégal gives the header, then "France", then
    // "Sénégal".
    out << t.header;
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.columnCount(); ++i) values << q.value(i).toString();
      out << values.join(u'|');
    }
  }
  return out.join(u'\n');
}

inline QByteArray contents(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives an empty array, the same as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failure to open is not reported here; a test sees it only when it later reads the file.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace BackupFixture
