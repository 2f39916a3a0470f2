#pragma once

#include <QString>

class QComboBox;

// What the client picker and the client file hand a client back to: the client list of the
// document editor that opened them, which they find by the editor's kind.
class ClientTarget {
 public:
  virtual ~ClientTarget() = default;

  // The list of clients, each keyed "#" and its id.
  virtual QComboBox* clientList() = 0;
  // The key of the selected client ("#RIEN" while none is chosen).
  virtual QString clientKey() const = 0;
  // Reads the list of clients again.
  virtual void RefreshClient() = 0;
  // The client already selected was chosen again: what follows a choice is done once more (the
  // credit note's list of the client's invoices is read again). A new choice is followed through
  // the list's own change.
  virtual void clientChosenAgain() {}
};
