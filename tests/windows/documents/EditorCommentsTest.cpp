#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include "EditorFixture.h"
#include "core/Database.h"
#include "core/printing/PrintStore.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"

namespace {

// Each editor, with the caption of its comment box.
struct Kind {
  const char* type;
  const char* caption;
};
const Kind kKinds[] = {{"Devis", "Commentaires / Description des prestations"},
                       {"Bon de commande", "Commentaires / Description des prestations"},
                       {"Facture", "Commentaires / Description des prestations"},
                       {"Avoir", "Justification pour l'émission de l'avoir"}};

class EditorCommentsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    acmeAndTravaux();
    main().show();
  }

  void save(DocumentEditor& e, const QString& type) {
    if (type == QLatin1String("Facture")) boxes.answer(MsgResult::Yes);  // the invoice asks first
    press(e.btn_enregistrer);
  }
  // A document of this kind stored with these comments, as another program may have written them.
  void storeWithComments(int id, const char* type, const QString& comments) {
    document({.id = id, .type = type, .numero = id, .commentaires = "", .idCategorie = 5});
    // An empty text is left as the row's own: a null one would be bound as NULL.
    if (!comments.isEmpty()) {
      db->exec(QStringLiteral("UPDATE facture SET commentaires = ? WHERE id_facture = ?"), {comments, id});
    }
  }
  QString stored(int id) {
    return db->scalar(QStringLiteral("SELECT commentaires FROM facture WHERE id_facture = ?"), {id});
  }
  QString storedHex(int id) {
    return db->scalar(QStringLiteral("SELECT HEX(commentaires) FROM facture WHERE id_facture = ?"), {id});
  }
  // What the comment box holds, its no-break spaces included.
  static QString boxText(const DocumentEditor& e) {
    return e.commentaires->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  }
  // Types a text at the end of the comment box key by key; "\n" is Enter.
  static void typeInto(DocumentEditor& e, const QString& text) {
    QTest::mouseClick(e.commentaires->viewport(), Qt::LeftButton);
    QTest::keyClick(e.commentaires, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(e.commentaires, Qt::Key_Return);
      } else {
        QTest::sendKeyEvent(QTest::KeyAction::Click, e.commentaires, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  static void replaceAll(DocumentEditor& e, const QString& text) {
    QTest::mouseClick(e.commentaires->viewport(), Qt::LeftButton);
    QTest::keyClick(e.commentaires, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e.commentaires, Qt::Key_Delete);
    typeInto(e, text);
  }
};

const QString kNbsp = QString(QChar(0x00A0));

}  // namespace

TEST_F(EditorCommentsTest, APlainSaveWritesTheStoredCommentsBackAsStored) {
  // Comments as they may be stored: no-break spaces, the line-break mark in small letters (a line
  // break for the invoice and credit-note editors only), marks at the ends, and all of them mixed.
  const QString cases[] = {
      QStringLiteral("Prix") + kNbsp + QStringLiteral(": 50") + kNbsp + QStringLiteral("€"),
      QStringLiteral("a#;r;#b"),
      QStringLiteral("#;R;#un#;R;##;R;#deux#;R;#"),
      QStringLiteral("L'un #;r;# l'autre#;R;#"),
      QStringLiteral("Prix") + kNbsp + QStringLiteral("HT#;R;#voir#;r;#annexe#;R;#a#;R;b"),
      QString(),
  };
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    for (const QString& comments : cases) {
      SCOPED_TRACE(std::string(kind.type) + ", " + comments.toStdString());
      ++id;
      storeWithComments(id, kind.type, comments);
      const QString hex = storedHex(id);
      const PrintStore::Read before = PrintStore::read(Database::shared(), id);
      ASSERT_TRUE(before.document) << before.error.toStdString();
      const QString printed = before.document->comments;

      DocumentEditor& e = openFromRegister(id, type);
      ASSERT_TRUE(e.isVisible());
      if (comments.contains(kNbsp)) EXPECT_TRUE(boxText(e).contains(kNbsp));
      save(e, type);
      ASSERT_FALSE(e.isVisible());
      EXPECT_EQ(storedHex(id), hex);
      EXPECT_EQ(stored(id), comments);
      // The printout reads the same text as before the save.
      const PrintStore::Read after = PrintStore::read(Database::shared(), id);
      ASSERT_TRUE(after.document) << after.error.toStdString();
      EXPECT_EQ(after.document->comments, printed);
    }
  }
}

TEST_F(EditorCommentsTest, StoredRawLineBreaksAreSavedInTheProgramsOwnFormWithNoRefusal) {
  // Written by another program: line breaks as they stand, which no backup line can hold.
  struct Case {
    const char* stored;
    const char* written;
  } const cases[] = {{"Livraison\r\nle matin", "Livraison#;R;#le matin"},
                     {"un\ndeux\n", "un#;R;#deux#;R;#"},
                     {"a\r\nb#;R;#c", "a#;R;#b#;R;#c"}};
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.type) + ", " + c.stored);
      ++id;
      storeWithComments(id, kind.type, QString::fromUtf8(c.stored));
      DocumentEditor& e = openFromRegister(id, type);
      ASSERT_TRUE(e.isVisible());
      const QString shown = boxText(e);
      const size_t before = boxes.shown.size();
      save(e, type);
      ASSERT_FALSE(e.isVisible());
      EXPECT_EQ(boxes.shown.size(), before + (type == QLatin1String("Facture") ? 1 : 0));
      EXPECT_EQ(stored(id), QString::fromUtf8(c.written));
      // Opened again it shows the same text, and a second plain save keeps it.
      DocumentEditor& again = openFromRegister(id, type);
      EXPECT_EQ(boxText(again), shown);
      save(again, type);
      ASSERT_FALSE(again.isVisible());
      EXPECT_EQ(stored(id), QString::fromUtf8(c.written));
    }
  }
}

TEST_F(EditorCommentsTest, AStoredCommentRefusedForACharacterIsSavedOnceTheCharacterIsChanged) {
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    SCOPED_TRACE(kind.type);
    ++id;
    storeWithComments(id, kind.type, QStringLiteral("Voir \u2192 annexe\r\nsuite"));
    const QString before = storedHex(id);
    DocumentEditor& e = openFromRegister(id, type);
    ASSERT_TRUE(e.isVisible());
    boxes.answer(MsgResult::Ok);
    press(e.btn_enregistrer);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(boxes.shown.back().text.startsWith(
        QStringLiteral("Le caractère « \u2192 » du champ « %1 »").arg(QString::fromUtf8(kind.caption))))
        << boxes.shown.back().text.toStdString();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(storedHex(id), before);
    // The arrow replaced, the line break kept: saved in the program's own form.
    replaceAll(e, QStringLiteral("Voir > annexe\nsuite"));
    save(e, type);
    ASSERT_FALSE(e.isVisible());
    EXPECT_EQ(stored(id), QStringLiteral("Voir > annexe#;R;#suite"));
  }
}

TEST_F(EditorCommentsTest, TypedCommentsAreStoredAsTypedWithTheirNoBreakSpaces) {
  const QString typed = QStringLiteral("Prix") + kNbsp + QStringLiteral(": 50") + kNbsp + QStringLiteral("€\nRéglé");
  const QString expected = QStringLiteral("Prix") + kNbsp + QStringLiteral(": 50") + kNbsp + QStringLiteral("€#;R;#Réglé");
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    SCOPED_TRACE(kind.type);
    ++id;
    // Stored with a no-break space that the user keeps, and a comment typed after it.
    storeWithComments(id, kind.type, QStringLiteral("Déjà") + kNbsp + QStringLiteral("là"));
    DocumentEditor& e = openFromRegister(id, type);
    ASSERT_TRUE(e.isVisible());
    typeInto(e, u'\n' + typed);
    save(e, type);
    ASSERT_FALSE(e.isVisible());
    EXPECT_EQ(stored(id), QStringLiteral("Déjà") + kNbsp + QStringLiteral("là#;R;#") + expected);

    // Typed in place of the stored text.
    DocumentEditor& again = openFromRegister(id, type);
    replaceAll(again, typed);
    ASSERT_EQ(boxText(again), typed);
    save(again, type);
    ASSERT_FALSE(again.isVisible());
    EXPECT_EQ(stored(id), expected);

    // Opened once more and saved as it shows: the comment stays as the typing stored it.
    DocumentEditor& third = openFromRegister(id, type);
    ASSERT_EQ(boxText(third), typed);
    save(third, type);
    ASSERT_FALSE(third.isVisible());
    EXPECT_EQ(stored(id), expected);
  }
}

TEST_F(EditorCommentsTest, ACommentThatAnyReaderWouldReadOtherwiseIsRefusedInEveryEditor) {
  // "#;r;#" is a line break for the invoice and credit-note editors, which would show what the
  // other editors and the printout show as typed: refused everywhere, naming the comment box.
  struct Typed {
    const char* text;
    const char* mark;
  } const typedCases[] = {{"voir#;r;#annexe", "#;r;#"}, {"voir #;R;# annexe", "#;R;#"}, {"a #;R;\n#b", "#;R;#"}};
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    for (const Typed& t : typedCases) {
      SCOPED_TRACE(std::string(kind.type) + ", " + t.text);
      ++id;
      document({.id = id, .type = kind.type, .numero = id, .commentaires = "avant", .idCategorie = 5});
      const QString before = storedHex(id);
      DocumentEditor& e = openFromRegister(id, type);
      replaceAll(e, QString::fromUtf8(t.text));
      ASSERT_EQ(boxText(e), QString::fromUtf8(t.text));
      const size_t shown = boxes.shown.size();
      boxes.answer(MsgResult::Ok);
      press(e.btn_enregistrer);
      ASSERT_EQ(boxes.shown.size(), shown + 1);
      const MessageRequest& box = boxes.shown.back();
      EXPECT_EQ(box.title, QStringLiteral("Erreur bloquante"));
      EXPECT_TRUE(box.text.startsWith(QStringLiteral("Le champ « %1 » ne peut pas être enregistré tel qu'il est "
                                                     "saisi : « %2 » y marque un retour à la ligne")
                                          .arg(QString::fromUtf8(kind.caption), QString::fromUtf8(t.mark))))
          << box.text.toStdString();
      // Nothing is stored; the editor stays open with what was typed.
      EXPECT_TRUE(e.isVisible());
      EXPECT_EQ(boxText(e), QString::fromUtf8(t.text));
      EXPECT_EQ(storedHex(id), before);
      leave(e);
    }
  }
}

TEST_F(EditorCommentsTest, AQuoteCommentReachesTheInvoiceMadeFromItAsTyped) {
  const QString typed = QStringLiteral("Prix") + kNbsp + QStringLiteral(": 50") + kNbsp +
                        QStringLiteral("€\nvoir #;R annexe");
  main().Toolbar1_ButtonClick(1);
  FormDevis& d = form<FormDevis>();
  d.client->setCurrentIndex(indexOfKey(d.client, "#1"));
  addLine(d, "1", "10", "20");
  typeInto(d, typed);
  press(d.btn_enregistrer);
  ASSERT_FALSE(d.isVisible());
  const int quote = db->scalar(QStringLiteral("SELECT MAX(id_facture) FROM facture")).toInt();
  const QString stored = QStringLiteral("Prix") + kNbsp + QStringLiteral(": 50") + kNbsp +
                         QStringLiteral("€#;R;#voir #;R annexe");
  EXPECT_EQ(this->stored(quote), stored);

  // Made into an invoice: the invoice editor shows the comment as typed, with the note after it.
  DocumentEditor& again = openFromRegister(quote, QStringLiteral("Devis"));
  EXPECT_EQ(boxText(again), typed);
  boxes.answer(MsgResult::Yes);
  press(form<FormDevis>().btn_transformer_facture);
  FormFacture& f = form<FormFacture>();
  ASSERT_TRUE(f.isVisible());
  const int invoice = f.id_piece.toInt();
  const QString note = QStringLiteral(" - Facture suivant Devis n° D000001");
  EXPECT_EQ(boxText(f), typed + note);

  // Saved with its category chosen and its comment unchanged: the comment stays as transformed.
  f.categorie->setCurrentIndex(f.categorie->findText(QStringLiteral("Travaux")));
  save(f, QStringLiteral("Facture"));
  ASSERT_FALSE(f.isVisible());
  EXPECT_EQ(this->stored(invoice), stored + note);
}
