#pragma once

#include <QString>
#include <QStringList>

#include "core/mailmerge/MergeRecord.h"

class Database;

// What the documents of a merge are made from and where they go.
struct MergeSetup {
  QString programFolder;   // holds the command templates and the working folder
  QString labelTemplate;   // path of the label template; empty when no label is wanted
  QString letterTemplate;  // path of the letter template; empty when no letter is wanted
  QString outputFolder;    // where the filled documents are written (created when missing)
  QString devise;          // the currency label put into "%DEVISE%"
};

// Produces the filled documents of merged records. A Word XML template (any name not ending in
// ".sxw") is filled directly. An OpenOffice Writer package (".sxw") is copied into the working
// folder, unpacked there by the program of `ext.tpl`, its `content.xml` filled, and packed
// again by the program of `comp.tpl`.
class DocumentGenerator {
 public:
  DocumentGenerator(const Database& db, MergeSetup setup);

  // Checks that do not depend on a record: a template or the output folder inside the working
  // folder would be deleted when the working folder is emptied. False with a French message.
  bool check(QString* error) const;

  // The label document, then the letter document, of one record (genere_documents). A document
  // whose name one written earlier by this generator already has gets a name of its own (see
  // MergeFiles::outputPath). False, with a French message in *error, when one of them could not
  // be made; documents already written stay.
  bool generate(MergeMode mode, int id, QString* error);

  // The figures of the last invoice generated.
  const InvoiceFigures& figures() const { return figures_; }
  // Every document written, in order.
  const QStringList& written() const { return written_; }

 private:
  bool produce(const QString& templatePath, const MergeRecord& record, QString* error);
  bool runCommand(const char* templateFile, const QString& fileName, QString* error) const;

  const Database& db_;
  MergeSetup setup_;
  InvoiceFigures figures_;
  QStringList written_;
};
